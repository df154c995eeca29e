// The zodiac texts of a body's position, made again only when what they show has changed.
#pragma once

namespace tavix {

// positionTextTable, bodyZodiacTexts and bodySignTable(body, 1) from the body's longitude and
// motion code.
void MakePositionTexts(int body);

}  // namespace tavix
