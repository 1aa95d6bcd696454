#include "ui/settings_dialog.h"

#include <optional>
#include <string>

#include "core/platform/autostart.h"
#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/monitors.h"
#include "core/rotation/interval.h"
#include "core/wallpaper/placement.h"
#include "core/platform/scheduled_task.h"
#include "core/rotation/typed_days.h"
#include "core/settings/store.h"
#include "core/platform/plain_text.h"
#include "res/resource.h"
#include "ui/failure_report.h"
#include "ui/window_text.h"

namespace {

bool Checked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool on) {
  SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The one report of a scheduler that cannot be reached or refuses; the
// autostart entry does not depend on it.
void ReportSchedulerRefused(HWND dialog) {
  ShowBox(dialog,
          "Планировщик заданий Windows недоступен или отказал: смена после спящего режима не включена. "
          "Смена при загрузке операционной системы работает как прежде.",
          "Ошибка", MB_ICONWARNING);
}

// A drop-down list of the choices of an enumeration, its labels in the
// enumeration's order, the held one selected.
template <class Choice>
void FillChoices(HWND dialog, int id, int count, const char* (*label)(Choice), Choice held) {
  HWND list = GetDlgItem(dialog, id);
  for (int i = 0; i < count; ++i) {
    // The program's own Windows-1251 texts, shown through the wide call.
    const std::wstring text = ProgramText(label(static_cast<Choice>(i)));
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(held), 0);
}

// The choice in such a list; the enumeration's first where none is
// selected.
template <class Choice>
Choice ChosenOf(HWND dialog, int id, int count) {
  const LRESULT row = SendMessageW(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0);
  return row >= 0 && row < count ? static_cast<Choice>(row) : Choice{};
}

// The placement's list: its choices in their order, the held one selected.
void FillPlacementList(HWND dialog, Placement held) {
  FillChoices(dialog, IDC_PLACEMENT, PlacementCount, PlacementLabel, held);
}

// The choice in the list; the system's own where none is selected.
Placement ChosenPlacement(HWND dialog) { return ChosenOf<Placement>(dialog, IDC_PLACEMENT, PlacementCount); }

// The interval's unit, where the word "дней" stands: days, hours or
// minutes, the held one selected. Only the scheduled task changes the
// wallpaper while the user works, so where the system has no Task
// Scheduler 2.0 (Windows XP) the list is disabled: it shows the held unit
// and keeps it.
void FillUnitList(HWND dialog, IntervalUnit held) {
  FillChoices(dialog, IDC_INTERVAL_UNIT, IntervalUnitCount, IntervalUnitLabel, held);
  if (!TaskSchedulerPresent()) EnableWindow(GetDlgItem(dialog, IDC_INTERVAL_UNIT), FALSE);
}

// The unit chosen; the held one while the list is disabled.
IntervalUnit ChosenUnit(HWND dialog, IntervalUnit held) {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDC_INTERVAL_UNIT))) return held;
  return ChosenOf<IntervalUnit>(dialog, IDC_INTERVAL_UNIT, IntervalUnitCount);
}

// The box of a picture for each monitor, as the rotation holds it. With
// one monitor there is nothing to share out: the box is disabled and shows
// the held choice, which a desktop of more monitors takes up again.
void SetMonitorPicturesBox(HWND dialog, bool held) {
  SetChecked(dialog, IDC_MONITOR_PICTURES, held);
  if (SystemMonitorAreas().size() < 2) EnableWindow(GetDlgItem(dialog, IDC_MONITOR_PICTURES), FALSE);
}

// The choice in the box; the held one while it is disabled.
bool ChosenMonitorPictures(HWND dialog, bool held) {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDC_MONITOR_PICTURES))) return held;
  return Checked(dialog, IDC_MONITOR_PICTURES);
}

// The task's box just checked, by the user or with the autostart box: a
// scheduler that cannot be reached is told now, and the box is cleared.
void OnTaskBoxChecked(HWND dialog) {
  try {
    CheckTaskScheduler();
  } catch (const TaskSchedulerError&) {
    SetChecked(dialog, IDC_SCHEDULED_TASK, false);
    ReportSchedulerRefused(dialog);
  }
}

void OnTaskBoxClicked(HWND dialog) {
  if (Checked(dialog, IDC_SCHEDULED_TASK)) OnTaskBoxChecked(dialog);
}

// Checking the autostart box checks the task's too, where there is a
// scheduler; the user may clear it again.
void OnAutostartClicked(HWND dialog) {
  HWND task = GetDlgItem(dialog, IDC_SCHEDULED_TASK);
  if (!Checked(dialog, IDC_AUTOSTART) || !IsWindowEnabled(task) || Checked(dialog, IDC_SCHEDULED_TASK)) return;
  SetChecked(dialog, IDC_SCHEDULED_TASK, true);
  OnTaskBoxChecked(dialog);
}

// Registers or removes the task as its box is left, the day's start
// repeating as often as the interval needs a look (TaskCheckMinutes). False when the scheduler refused: that
// is told, the box is cleared, and the dialog stays open with nothing
// stored, for the user to confirm without it.
bool StoreScheduledTask(HWND dialog, TaskRepetition repetition) {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDULED_TASK))) return true;
  const bool on = Checked(dialog, IDC_SCHEDULED_TASK);
  try {
    if (on)
      RegisterScheduledTask(repetition);
    else if (ScheduledTaskRegistered())
      RemoveScheduledTask();
  } catch (const TaskSchedulerError&) {
    if (!on) return true;  // a task left registered shows as on the next time
    SetChecked(dialog, IDC_SCHEDULED_TASK, false);
    ReportSchedulerRefused(dialog);
    return false;
  }
  return true;
}

// The typed interval when it is a number of days (core/rotation/typed_days.h).
std::optional<int> TypedDays(HWND dialog) {
  HWND field = GetDlgItem(dialog, IDC_INTERVAL);
  std::string text(static_cast<size_t>(GetWindowTextLengthA(field)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(field, text.data(), static_cast<int>(text.size()))));
  return ::TypedDays(text);
}

}  // namespace

void SettingsWindow::OnInitDialog(HWND dialog) {
  SetControlText(GetDlgItem(dialog, IDC_INTERVAL), ProgramText(text::IntToText(session_.rotation.interval)));
  FillUnitList(dialog, session_.rotation.intervalUnit);
  FillPlacementList(dialog, session_.rotation.placement);
  SetMonitorPicturesBox(dialog, session_.rotation.picturePerMonitor);
  SetChecked(dialog, IDC_AUTOSTART, AutostartRegistered());
  // Windows XP has no Task Scheduler 2.0: the box stays, disabled.
  if (!TaskSchedulerPresent()) {
    EnableWindow(GetDlgItem(dialog, IDC_SCHEDULED_TASK), FALSE);
    return;
  }
  SetChecked(dialog, IDC_SCHEDULED_TASK, ScheduledTaskRegistered());
}

void SettingsWindow::OnOk(HWND dialog) {
  const std::optional<int> days = TypedDays(dialog);
  const IntervalUnit unit = ChosenUnit(dialog, session_.rotation.intervalUnit);
  if (!days) {
    // Nothing is stored; the user mends the field and tries again.
    ShowBox(dialog, std::string("Укажите число ") + IntervalUnitLabel(unit) + ": только цифры.", "Ошибка",
            MB_ICONWARNING);
    HWND field = GetDlgItem(dialog, IDC_INTERVAL);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return;
  }
  if (!StoreScheduledTask(dialog, TaskCheckMinutes(IntervalMinutes(*days, unit)))) return;
  // A save that fails leaves the old interval and placement, which the
  // file still holds: the next save must not write what was not stored.
  const int old = session_.rotation.interval;
  const IntervalUnit oldUnit = session_.rotation.intervalUnit;
  const Placement oldPlacement = session_.rotation.placement;
  const bool oldPerMonitor = session_.rotation.picturePerMonitor;
  session_.rotation.interval = *days;
  session_.rotation.intervalUnit = unit;
  session_.rotation.placement = ChosenPlacement(dialog);
  session_.rotation.picturePerMonitor = ChosenMonitorPictures(dialog, oldPerMonitor);
  try {
    SaveSettings(session_);
  } catch (...) {
    session_.rotation.interval = old;
    session_.rotation.intervalUnit = oldUnit;
    session_.rotation.placement = oldPlacement;
    session_.rotation.picturePerMonitor = oldPerMonitor;
    throw;
  }
  // The preview shows the picture as the new placement puts it.
  if (session_.rotation.placement != oldPlacement && main_) InvalidateRect(main_, nullptr, FALSE);
  SetAutostart(Checked(dialog, IDC_AUTOSTART));
  EndDialog(dialog, 1);
}

INT_PTR SettingsWindow::OnMessage(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;  // the default focus: the first tab stop, OK
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SETTINGS_OK:
          OnOk(dialog);
          return TRUE;
        case IDC_SETTINGS_CANCEL:
          EndDialog(dialog, 1);
          return TRUE;
        case IDC_AUTOSTART:
          if (HIWORD(wParam) == BN_CLICKED) OnAutostartClicked(dialog);
          return TRUE;
        case IDC_SCHEDULED_TASK:
          if (HIWORD(wParam) == BN_CLICKED) OnTaskBoxClicked(dialog);
          return TRUE;
        default:
          return FALSE;  // IDCANCEL from Esc among them: the dialog stays open
      }
    case WM_CLOSE:  // the close box and Alt+F4: nothing is stored
      EndDialog(dialog, 1);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK SettingsWindow::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  auto* self = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // The messages before WM_INITDIALOG (the font) are the dialog manager's.
  if (!self) return FALSE;
  return Guarded(self->main_, [&]() -> INT_PTR { return self->OnMessage(dialog, message, wParam); });
}

void SettingsWindow::Show() {
  // The dialog's result is of no interest: it ends with 1 always.
  ShowDialog(main_, IDD_SETTINGS, Procedure, Param());
}
