#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rotation_state.h"
#include "support/list_box.h"

namespace {

// Names whose order a plain byte comparison gets wrong: capitals, Cyrillic
// with its Ё, names equal but for case, hyphens and apostrophes (which a
// word sort weighs apart), digits.
const std::vector<std::vector<std::string>> kSequences = {
    {"C:\\b.jpg", "C:\\a.jpg", "C:\\B.JPG", "C:\\A.jpg", "C:\\c.bmp"},
    {"D:\\Ёлка.jpg", "D:\\ёлка.jpg", "D:\\Елка.jpg", "D:\\яблоко.jpg", "D:\\Яблоко.jpg", "D:\\z.jpg", "D:\\Z.jpg"},
    {"E:\\a-b.jpg", "E:\\ab.jpg", "E:\\a'c.jpg", "E:\\ac.jpg", "E:\\a_b.jpg", "E:\\a b.jpg", "E:\\a~b.jpg"},
    {"F:\\p10.jpg", "F:\\p9.jpg", "F:\\p1.jpg", "F:\\p01.jpg", "F:\\P1.JPG", "F:\\p1.jpg"},
};

// Each add of the program's own gives the list, and the row, that the list
// box's own sorted add gives: in any order, and in the list's order (as a
// settings file written from the list brings the names back). This holds
// it against Wine's list box, which sorts by CompareStringW with its locale
// and case ignored; Windows documents only that its list box sorts by its
// locale (LB_SETLOCALE), and ignores case as that comparison does.
TEST(ListAddString, PutsEveryNameWhereTheSortedListBoxPutsIt) {
  for (const auto& sequence : kSequences) {
    std::vector<std::string> all = sequence;
    for (const auto& other : kSequences)
      if (&other != &sequence) all.insert(all.end(), other.begin(), other.end());
    std::vector<std::string> listOrder;
    {
      TestListBox reference;
      for (const auto& name : all)
        SendMessageA(reference.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      listOrder = reference.Rows();
    }
    std::vector<std::string> reversed(listOrder.rbegin(), listOrder.rend());
    const std::vector<std::string>* orders[] = {&sequence, &all, &listOrder, &reversed};
    for (const auto* order : orders) {
      TestListBox reference;
      TestListBox list;  // the one the program's operations act on
      for (const auto& name : *order) {
        const LRESULT expected =
            SendMessageA(reference.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ASSERT_EQ(ListAddString(name), expected) << name;
      }
      EXPECT_EQ(list.Rows(), reference.Rows());
    }
  }
}

}  // namespace
