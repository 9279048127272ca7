#pragma once

#include "core/dbhandler/Colors.h"

namespace quarvo::dbhandler {

// The colours by which data-aware controls and grids show the state of their dataset.
struct StateColors {
    TColor EditingColor = clYellow;
    TColor InsertingColor = clLime;
    TColor DeletingColor = clRed;
    TColor SearchingColor = clAqua;
    TColor ReadOnlyColor = clSilver;
    TColor SelectedColor = clHighlight;
    TColor InvalidColor = clNone;
    TColor PreparedColor = clGrayText;
    TColor BrowsingColor = clWindow;
    TColor OrderingColor = clInfoBk;
    TColor CurrentRowColor = clInfoBk;
    bool operator==(const StateColors&) const = default;
};

// The handler's own colours for a window colour: the light set when the window is lighter
// than mid-grey, the dark set otherwise (a window of exactly mid-grey luminance is dark).
StateColors handlerStateColors(TColor windowColor);

// The colours the data module's session sets for the whole program: editing yellow, inserting
// lime, deleting red, searching aqua, read-only silver, selected blue, prepared grey, browsing
// the window colour. Grids' current-row and ordering colours stay the handler's.
StateColors sessionStateColors(TColor windowColor);

// Hands the colours to the data-aware controls and grids.
void applyStateColors(const StateColors& colors);

}  // namespace quarvo::dbhandler
