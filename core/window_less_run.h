// The run with an argument: one scheduled check, at most one change.
#pragma once

void RunWindowLess();
