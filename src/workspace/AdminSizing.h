#pragma once

namespace quarvo::workspace {

// The administration panel never gets narrower than this.
inline constexpr int kAdminPanelMinimum = 430;

struct AdminWidths {
    int warehouses;          // a third of the inner panel, whole pixels
    int warehousesAndAreas;  // twice that third
};

inline AdminWidths adminWidths(int innerWidth)
{
    const int third = innerWidth / 3;
    return {third, 2 * third};
}

}  // namespace quarvo::workspace
