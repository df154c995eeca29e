/*
 * Runs one listing command from start to finish. A button dialog gives a number, and the number
 * picks one listing routine, with a second dialog for groups of planets. The ephemeris channels
 * are opened before the listing starts and closed after it, and the text settings, the work body's
 * name and the radix chart are then set up again.
 */
#include "research/generate_ephemerides.h"

#include "common/basic.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "research/ephemerides.h"
#include "research/ephemeris_listings.h"
#include "research/multi_body_listings.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// The order of these texts fixes the numbers in the switch below. CANCEL is the eleventh, so the
// range test on the answer catches it.
const char* const kListingButtons =
    "one object only|group of objects| apsides and node |precession|physical ephemerides"
    "|  solar system barycenter  |Fixed Star|numerical integration"
    "|galactic longitude| 4 SYSTEMS"
    "|CANCEL";

}  // namespace

void GenerateEphemerides() {
  // Every body of the body list for the length of the command.
  const BorrowedGlobal count(bodyCount, 106);
  lastAnswer = platform::MessageBox("", kListingButtons, 1);
  const int answer = lastAnswer;
  // Leaves before the channels are opened, so there is nothing to close here; a cancel in the
  // second dialog has to close them itself.
  if (answer < 1 || answer > 10) return;
  OpenEphemerisChannels(true);
  chartKind = kOtherChart;
  StartListingPasses();
  switch (answer) {
    case 1: ListOneObject(); break;
    case 2:
      lastAnswer = platform::MessageBox("", " regular planets |select group|one pair|CANCEL", 2);
      if (lastAnswer == 1) {
        ListRegularPlanets();
      } else if (lastAnswer == 2) {
        ListPlanetGroup();
      } else if (lastAnswer == 3) {
        ListPlanetPair();
      } else {
        OpenEphemerisChannels(false);
        return;
      }
      break;
    case 3: ListApsidesAndNode(); break;
    case 4: ListPrecession(); break;
    case 5: ListPhysicalEphemerides(); break;
    case 6: ListBarycenter(); break;
    case 7: ListFixedStar(); break;
    case 8: ListIntegratedOrbit(); break;
    case 9: ListGalacticLongitudes(); break;
    default: ListFourSystems(); break;
  }
  // The work slot may carry the name of an orbit now.
  bodyNames(kWorkBody) = FitText("Aries", 9);
  SetTextFont(14);
  lineWidth = 80;
  SetColour(kLightGrey);
  EndListing();
  lineCount = 0;
  OpenEphemerisChannels(false);
  // Listings move dayNumber through their range of dates, so the chart is computed anew once the
  // output is finished.
  RecomputeRadix();
}

}  // namespace tavix
