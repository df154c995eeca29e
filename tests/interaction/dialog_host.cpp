// Runs one dialog of the shell under a script and writes what it returned, for the dialog tests.
//   interaction_dialog_host <dialog> <result file>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/basic.h"
#include "platform/platform.h"
#include "research/state.h"
#include "interaction/end_of_output.h"
#include "interaction/list_pages.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "output/writer.h"
#include "shell/menu.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"

using namespace tavix;

// Each branch fills its variables through one dialog and writes them as lines of a name and a
// value, which the tests compare as text. A dialog name that matches no branch leaves an empty
// result file and still exits with 0.
int main(int argc, char** argv) {
  if (argc < 3 || !platform::Initialise(argc, argv)) return 1;
  const std::string dialog = argv[1];
  std::ofstream out(argv[2]);
  programDirectory = platform::ExecutableDirectory() + "/";
  PrepareProgram();
  if (dialog == "range") {
    // The -1 shows through when the dialog leaves without setting a value: -1 + 1721089 is written
    // as 1721088.0.
    double start = -1, end = -1;
    float step = -1;
    EnterDateRange(start, end, step);
    out << "cancel " << cancelFlag << "\nstart " << Fixed(start + 1721089, 0, 1) << "\nend "
        << Fixed(end + 1721089, 0, 1) << "\nstep " << step << "\n";
  } else if (dialog == "return") {
    int direction = 0, siderealKind = 0, ingress = 0;
    bool demi = false;
    EnterReturnYear(direction, siderealKind, ingress, demi);
    out << "cancel " << cancelFlag << "\nyear " << dateYear << "\ndirection " << direction << "\nsidereal "
        << siderealKind << "\ningress " << ingress << "\ndemi " << demi << "\n";
  } else if (dialog == "star") {
    int star = -1;
    PickFixedStar(star);
    out << "cancel " << cancelFlag << "\nstar " << star << "\n";
  } else if (dialog == "bodies" || dialog == "bodies1") {
    menuCommand = kTransitCommand;
    bodyCount = 10;
    int first = -1, last = -1;
    // The last argument is the number of boxes that may be ticked, two here and one in the other
    // call.
    if (dialog == "bodies")
      ChooseBodies("only 1 or 2 planets", first, last, 102, 2);
    else
      ChooseBodies("only 1 planet", first, last, 106, 1);
    out << "cancel " << cancelFlag << "\nfirst " << first << "\nlast " << last << "\nname97 "
        << Trim(bodyNames(kWorkBody)) << "\n";
  } else if (dialog == "pause_full" || dialog == "pause_file") {
    // A listing's pause with file output on: into a device that is always full, or a file.
    outputFilePath = dialog == "pause_full" ? "/dev/full" : "listing.txt";
    redirectFlag = true;
    printerOutputFlag = false;
    OpenFileOutputForCommand();
    int done = 0;
    // The recorder holds a reference to done, so it is taken off again before done goes out of
    // scope, and before the close, which keeps the count to what the pause itself draws.
    platform::SetDrawRecorder([&](const platform::DrawCall& c) {
      if (c.op == platform::DrawCall::Op::Text && c.text == "DONE") ++done;
    });
    PrintAt("Sun        =    14,32 Pis", 10);
    NewLines(1);
    WaitEndOfOutput();
    platform::SetDrawRecorder(nullptr);
    CloseFileOutputForCommand();
    out << "done " << done << "\nredirect " << redirectFlag << "\n";
  } else if (dialog == "listpage") {
    menuCommand = kFixedStarsCommand;
    OpenListPage(3, 0, false);
    // The rows start out of order, so that the sort has something to do.
    for (const char* row : {"Sirius;6h45m;-16", "Aldebaran;4h36m;16", "Vega;18h37m;38"}) {
      std::vector<std::string> fields;
      SplitText(row, ';', [&](const std::string& f) { fields.push_back(f); });
      controls.SV[3].AddRow(fields);
    }
    // Both clicks must leave Aldebaran, Sirius, Vega; a second click that reversed the order would
    // put Vega first.
    SV_ColumnClick(3, 1);
    SV_ColumnClick(3, 1);
    WaitEndOfOutput();
    // Rows count from 1, the fields within a row from 0.
    for (int r = 1; r <= controls.SV[3].RowCount(); ++r) out << controls.SV[3].Row(r)[0] << "\n";
    FinishListing();
    out << "listKind " << listKind << "\n";
  }
  // Closed by hand so that the result is written out before Exit, whether or not Exit lets main's
  // destructors run.
  out.close();
  platform::Exit(0);
}
