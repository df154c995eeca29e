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
    case kRadixCommand:
      EnterNewChart();
      break;
    case kHouseCuspsCommand:
      ShowHouseCusps();
      break;
    case kProgressedCommand:
      ListProgressions();
      break;
    case kSolarArcsCommand:
      ChooseSolarArcs();
      break;
    case kComparisonCommand:
      CompareCharts();
      break;
    case kRelationshipCommand:
      ComputeDavisonChart();
      break;
    case kTransitCommand:
      SearchTransits();
      break;
    case kSolarReturnCommand:
      ComputeSolarReturn();
      break;
    case kLunarReturnCommand:
      ComputeLunarReturn();
      break;
    case kNatalChartCommand:
      NatalChartWheel();
      break;
    case kOktotoposCommand:
      OktotoposWheel();
      break;
    case kHeliocentricCommand:
      HeliocentricWheel();
      break;
    case kConstellationsCommand:
      ConstellationsView();
      break;
    case kHorizonCommand:
      HorizonView();
      break;
    case kSphereCommand:
      SphereView();
      break;
    case kGlobalDefaultsCommand:
      EditGlobalDefaults();
      break;
    case kTableOfHousesCommand:
      ListTableOfHouses();
      break;
    default:
      break;
  }
}

}  // namespace tavix
