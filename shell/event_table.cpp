/*
 * Connects control events to their handlers by control name. BindEventTable binds the main window,
 * the info box and the legend itself, then lets the other modules bind their own controls. The
 * small lambdas unpack the event, so that handlers receive plain key codes, buttons and
 * coordinates.
 */
#include "shell/event_table.h"

#include <string>

#include "platform/platform.h"
#include "interaction/chart_database.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "interaction/list_pages.h"
#include "output/main_window.h"
#include "interaction/option_dialogs.h"
#include "shell/shutdown.h"
#include "output/state.h"
#include "research/orbit_dialogs.h"
#include "research/phenomena_search.h"

namespace tavix {

using platform::Event;
using platform::EventKind;

void Win_1_Close() {
  // Set before Shutdown so that loops waiting on cancelFlag, such as the one in
  // BrowseChartDatabase, see the cancellation.
  cancelFlag = true;
  Shutdown();
}

void BindEventTable() {
  using platform::Bind;
  Bind("Win_1", EventKind::KeyPress, [](const Event& e) { Win_1_KeyPress(e.keyCode); });
  Bind("Win_1", EventKind::MouseDown, [](const Event& e) { Win_1_MouseDown(e.button, e.shift, e.x, e.y); });
  Bind("Win_1", EventKind::MouseUp, [](const Event& e) { Win_1_MouseUp(e.button, e.shift, e.x, e.y); });
  Bind("Win_1", EventKind::Close, [](const Event&) { Win_1_Close(); });
  Bind("dlginfo", EventKind::Click, [](const Event&) { dlginfo_Click(); });
  // The labels dlginfoText1 to dlginfoText6 lie on the info box and take clicks of their own, so
  // they are sent to the same handler as the box.
  for (int k = 1; k <= 6; ++k)
    Bind("dlginfoText" + std::to_string(k), EventKind::Click, [](const Event&) { dlginfo_Click(); });
  Bind("dlginfo", EventKind::KeyPress, [](const Event& e) { dlginfo_KeyPress(e.keyCode); });
  // The control is looked up by name when the event arrives, not when it is bound.
  Bind("dlginfo", EventKind::Close, [](const Event&) { platform::FindControl("dlginfo").Close(); });
  Bind("leyenda", EventKind::Click, [](const Event&) { dlginfo_Click(); });
  Bind("leyendaGlyph", EventKind::Click, [](const Event&) { dlginfo_Click(); });
  Bind("leyendaName", EventKind::Click, [](const Event&) { dlginfo_Click(); });
  Bind("leyenda", EventKind::Close, [](const Event&) { platform::FindControl("leyenda").Close(); });
  Bind("cmdGlyph", EventKind::Click, [](const Event&) { cmdGlyph_Click(); });
  BindEndOfOutputEvents();
  BindListPageEvents();
  BindDialogEvents();
  BindEntryDialogEvents();
  BindChartDatabaseEvents();
  BindOptionDialogEvents();
  BindOrbitDialogEvents();
  BindPhenomenaEvents();
}

}  // namespace tavix
