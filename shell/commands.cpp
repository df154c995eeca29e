/*
 * Turns a menu command number into a call of the function that carries it out. RunTechnique is one
 * switch: a case calls its handler without arguments and leaves, so handlers take their input from
 * shared program state or from their own dialogs. Nothing is returned, and a caller cannot learn
 * from here whether the command was finished, cancelled or unknown. Adding a command takes its
 * constant, the header of its handler and a case.
 */
#include "shell/commands.h"

#include "graphics/cartography.h"
#include "graphics/graphic_transits.h"
#include "graphics/mundoscope.h"
#include "graphics/natal_wheel.h"
#include "graphics/oktotopos_wheels.h"
#include "graphics/sky_views.h"
#include "interaction/chart_state.h"
#include "interaction/new_chart.h"
#include "interaction/option_dialogs.h"
#include "output/state.h"
#include "research/accuracy_tests.h"
#include "research/astronomical_data.h"
#include "research/coordinates_conversion.h"
#include "research/generate_ephemerides.h"
#include "research/full_display.h"
#include "research/minor_body_tables.h"
#include "research/orbit_dialogs.h"
#include "research/phenomena_search.h"
#include "research/star_tables.h"
#include "research/swiss_bridge.h"
#include "techniques/pair_listing.h"
#include "techniques/comparison_charts.h"
#include "techniques/degree_symbols.h"
#include "techniques/derived_charts.h"
#include "techniques/elements_qualities.h"
#include "techniques/house_listing.h"
#include "techniques/lunar_return.h"
#include "techniques/planetary_weighting.h"
#include "techniques/progressions.h"
#include "techniques/solar_arcs.h"
#include "techniques/solar_return.h"
#include "techniques/sort_all.h"
#include "techniques/midpoints.h"
#include "techniques/paranatellonta.h"
#include "techniques/primary_directions.h"
#include "techniques/mundane_listing.h"
#include "techniques/transit_search.h"

namespace tavix {

// The command handlers of the techniques, graphics and research tools, by command number.
void RunTechnique(int command) {
  // The order of the cases has no effect on which one runs. Two constants with the same number
  // would not compile, so a clash between commands shows up at build time. Every case needs its
  // break, or the next handler would run straight after it.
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
    // The relationship command runs the Davison chart; the composite chart has its own command and
    // handler further down, so keep the two apart when changing either.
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
    // The derived charts, Sort All, the degree symbols and the weighting.
    case kSortAllCommand:
      SortAllBodies();
      break;
    case kAlternativeZodiacCommand:
      ListAlternativeZodiac();
      break;
    case kHarmonicsCommand:
      ListHarmonicChart();
      break;
    case kMicroscopeCommand:
      ListMicroscope();
      break;
    case kCompositeCommand:
      ComputeCompositeChart();
      break;
    case kPlanetocentricCommand:
      ListPlanetocentric();
      break;
    // Two commands share this handler. The command number is not passed on, so anything that
    // should differ between them must be read from shared state inside DegreeSymbols.
    case kDegreeSymbolsCommand:
    case kSabianOracleCommand:
      DegreeSymbols();
      break;
    case kPlanetaryWeightingCommand:
      ListPlanetaryWeighting();
      break;
    case kElementsAndQualitiesCommand:
      ElementsAndQualities();
      break;
    // The reference pages and research tools.
    case kAstronomicalDataCommand:
      AstronomicalData();
      break;
    case kFullDisplayCommand:
      FullDisplay();
      break;
    case kFixedStarsCommand:
      FixedStarsTable();
      break;
    case kNamedAsteroidsCommand:
      NamedAsteroidsTable();
      break;
    case kDistantObjectsCommand:
      DistantObjectsTable();
      break;
    case kDeepSpaceCommand:
      DeepSpaceTable();
      break;
    // The table behind this case works through the Swiss Ephemeris library; the accuracy tests in
    // the next case use the same bridge and its shared result variables.
    case kSwissEphemerisCommand:
      SwissEphemerisTable();
      break;
    case kTestAccuracyCommand:
      TestPositionAccuracy();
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
    // The map and the graph that read the mouse.
    case kCartographyCommand:
      CartographyMap();
      break;
    case kGraphicTransitsCommand:
      GraphicTransitsPlot();
      break;
    // Edits the program's defaults rather than working on a chart, yet it is dispatched like the
    // techniques.
    case kGlobalDefaultsCommand:
      EditGlobalDefaults();
      break;
    // Aspects and house space.
    case kAspectarianCommand:
      ListAspectarian();
      break;
    // Lists the primary directions as text; the wheel of the same technique is the separate
    // kDirectionsWheelCommand below.
    case kPrimariesCommand:
      ListPrimaryDirections();
      break;
    // The three midpoint commands have a handler each, so a change to one listing does not reach
    // the others through this switch.
    case kMidpointPicturesCommand:
      ListMidpointPictures();
      break;
    case kMidpointPairsCommand:
      ListMidpointPairs();
      break;
    case kMidpointSequenceCommand:
      ListMidpointSequence();
      break;
    case kParanatellontasCommand:
      ListParans();
      break;
    case kSpeculumCommand:
      ListSpeculum();
      break;
    case kMundoscopeCommand:
      MundoscopeWheel();
      break;
    case kDirectionsWheelCommand:
      PrimaryDirectionsWheel();
      break;
    case kTableOfHousesCommand:
      ListTableOfHouses();
      break;
    case kEphemeridesCommand:
      GenerateEphemerides();
      break;
    case kCoordinatesConversionCommand:
      CoordinatesConversion();
      break;
    case kOrbitalElementsCommand:
      InputOrbitalElements();
      break;
    case kPhenomenaCommand:
      PhenomenaSearch();
      break;
    // A number without a case is ignored silently: no message, no change of state. A menu item
    // that seems dead may simply lack its case here.
    default:
      break;
  }
}

}  // namespace tavix
