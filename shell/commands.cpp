#include "shell/commands.h"

#include "graphics/natal_wheel.h"
#include "graphics/oktotopos_wheels.h"
#include "graphics/sky_views.h"
#include "interaction/chart_state.h"
#include "interaction/option_dialogs.h"
#include "output/state.h"
#include "techniques/comparison_charts.h"
#include "techniques/house_listing.h"
#include "techniques/lunar_return.h"
#include "techniques/progressions.h"
#include "techniques/solar_arcs.h"
#include "techniques/solar_return.h"
#include "techniques/transit_search.h"

namespace tavix {

// The command handlers of the techniques, graphics and research tools, by command number.
void RunTechnique(int command) {
  switch (command) {
    case 16:
      EnterNewChart();
      break;
    case 18:
      ShowHouseCusps();
      break;
    case 19:
      ListProgressions();
      break;
    case 20:
      ChooseSolarArcs();
      break;
    case 22:
      CompareCharts();
      break;
    case 23:
      ComputeDavisonChart();
      break;
    case 24:
      SearchTransits();
      break;
    case 25:
      ComputeSolarReturn();
      break;
    case 26:
      ComputeLunarReturn();
      break;
    case 52:
      NatalChartWheel();
      break;
    case 53:
      OktotoposWheel();
      break;
    case 54:
      HeliocentricWheel();
      break;
    case 55:
      ConstellationsView();
      break;
    case 56:
      HorizonView();
      break;
    case 57:
      SphereView();
      break;
    case 67:
      EditGlobalDefaults();
      break;
    case 83:
      ListTableOfHouses();
      break;
    default:
      break;
  }
}

}  // namespace tavix
