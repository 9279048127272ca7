/*
 * Builds the state colour sets and hands them to the data-aware controls. handlerStateColors picks
 * a light or dark set by window luminance, and sessionStateColors overrides most of that set with
 * fixed bright colours. applyStateColors converts a set to Qt colours, resolving system colours
 * against the palette at that moment.
 */
#include "core/dbhandler/StateColors.h"

#include "platform/dataui/ControlColors.h"

namespace quarvo::dbhandler {

StateColors handlerStateColors(TColor windowColor)
{
    StateColors c;
    c.BrowsingColor = clWindow;
    c.InvalidColor = clNone;
    // White (luminance 255) takes the light set; black (0) takes the dark set.
    if (ColorLuminance(windowColor) > ColorLuminance(clGray)) {
        c.SearchingColor = MakeRGB(200, 240, 240);
        c.InsertingColor = MakeRGB(200, 240, 200);
        c.EditingColor = MakeRGB(240, 240, 160);
        c.DeletingColor = MakeRGB(240, 180, 180);
        // Left as the system info background, so ordering and current-row colours follow the
        // palette in the light set.
        c.OrderingColor = clInfoBk;
        c.CurrentRowColor = clInfoBk;
        c.ReadOnlyColor = MakeRGB(192, 192, 192);
    } else {
        // In the dark set every state colour is a fixed RGB value, apart from browsing (the window
        // colour) and invalid (none).
        c.SearchingColor = MakeRGB(40, 40, 80);
        c.InsertingColor = MakeRGB(20, 60, 20);
        c.EditingColor = MakeRGB(80, 80, 40);
        c.DeletingColor = MakeRGB(80, 40, 40);
        c.OrderingColor = MakeRGB(60, 60, 30);
        c.CurrentRowColor = MakeRGB(40, 40, 20);
        c.ReadOnlyColor = MakeRGB(64, 64, 64);
    }
    return c;
}

StateColors sessionStateColors(TColor windowColor)
{
    StateColors c = handlerStateColors(windowColor);
    c.EditingColor = clYellow;
    c.InsertingColor = clLime;
    c.DeletingColor = clRed;
    c.SearchingColor = clAqua;
    c.ReadOnlyColor = clSilver;
    c.SelectedColor = clBlue;
    c.PreparedColor = clGray;
    c.BrowsingColor = clWindow;
    return c;
}

void applyStateColors(const StateColors& c)
{
    dataui::ControlColors q;
    q.editing = toQColor(c.EditingColor);
    q.inserting = toQColor(c.InsertingColor);
    q.deleting = toQColor(c.DeletingColor);
    q.searching = toQColor(c.SearchingColor);
    q.readOnly = toQColor(c.ReadOnlyColor);
    q.selected = toQColor(c.SelectedColor);
    // clNone becomes an invalid QColor here, so the invalid state carries no colour.
    q.invalid = toQColor(c.InvalidColor);
    q.prepared = toQColor(c.PreparedColor);
    q.browsing = toQColor(c.BrowsingColor);
    q.ordering = toQColor(c.OrderingColor);
    q.currentRow = toQColor(c.CurrentRowColor);
    // Conversion happens here, so a later palette change reaches the controls only when this is
    // called again.
    dataui::setControlColors(q);
}

}  // namespace quarvo::dbhandler
