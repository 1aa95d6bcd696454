// Which picture a due change shows: a function of the rotation, the
// pictures already tried for this change and the random draws, which the
// run hands in.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/rotation/rotation.h"

// Each call gives a number uniformly distributed over 0 to 1023.
using Draw1024Source = std::function<int()>;

struct NextPicture {
  // Counted from 0.
  size_t position = 0;
  // Every picture was shown or tried: a new cycle begins (NewCycleOf).
  bool newCycle = false;
};

// The next picture of the rotation, leaving out those tried already
// (tried[k] for position k; positions past its end are untried). While an
// untried picture is unshown, one of those at random; otherwise a new
// cycle begins with the first picture or, when it was tried, with one of
// the others at random. Nothing when every picture was tried.
//
// At random: a draw r names position r mod the number of pictures, and
// the draw is made again while that one is shown or tried, so that low
// positions weigh more when the number does not divide 1024. One picture
// alone is chosen without a draw.
std::optional<NextPicture> ChooseNextPicture(const Rotation& rotation, const std::vector<bool>& tried,
                                             const Draw1024Source& draw);

// The rotation as a new cycle begins: every picture but the first is
// unshown; the first opens the cycle and keeps its flag.
Rotation NewCycleOf(Rotation rotation);

// One more picture of a change that shows several (one for each monitor),
// as ChooseNextPicture picks it, taken into the rotation: the cycle it
// begins is begun (NewCycleOf), the picture is marked as shown unless
// keepUnmarked, and it is tried for the rest of the change, so that no
// picture comes twice in one change while another is left. A cycle that
// runs out in the middle of a change begins again for its other pictures.
// Nothing when every picture was tried.
std::optional<NextPicture> TakeNextPicture(Rotation& rotation, std::vector<bool>& tried, bool keepUnmarked,
                                           const Draw1024Source& draw);
