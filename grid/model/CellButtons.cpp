/*
 * Builds the grid's cell-button descriptions and works out their full sizes. A bitmap button keeps
 * its own copy of any face it is given other than its shared default, frees that copy when
 * destroyed, and shows the shared face when it has none. The date-time button works the same way
 * but switches between the arrow and detail faces. Full sizes add the grid's button edges, or a
 * one-pixel divider for spin buttons, then clamp.
 */
#include "grid/model/CellButtons.h"

#include "grid/model/BaseGrid.h"
#include "platform/gui/Graphics.h"

#include <algorithm>
#include <memory>

namespace grid {

namespace {

TBitmap* MakeCopy(TBitmap* Source) {
    // The unique_ptr frees the copy if Assign throws; once released, the caller owns the returned
    // bitmap.
    auto Copy = std::make_unique<TBitmap>();
    Copy->Assign(Source);
    return Copy.release();
}

} // namespace

TBitmap* SharedArrowBitmap() {
    static TBitmap* Bitmap = new TBitmap(); // lives as long as the process
    return Bitmap;
}

TBitmap* SharedDetailBitmap() {
    static TBitmap* Bitmap = new TBitmap();
    return Bitmap;
}

TgxCustomButton::TgxCustomButton(TgxBaseGrid* Grid, TBitmap* Bitmap, TColor TransparentColor,
                                 int Width, int Height)
    : FGrid(Grid), FBitmap(Bitmap), FHeight(Height), FWidth(Width),
      FTransparentColor(TransparentColor) {}

namespace {

// A button takes no room below nothing (a negative size or edge the program
// set) and no more than the largest cell: a fuller one covers any cell as
// that one does, and the cell's position adds to it without running over.
int ButtonExtent(long long Extent) {
    return static_cast<int>(std::clamp<long long>(Extent, 0, TCustomGrid_ts::MaxExtent));
}

} // namespace

int TgxCustomButton::FullWidth() const {
    // Summed in 64 bits before clamping: an edge of 2 and a width of 13 give 2*2+13 = 17.
    return ButtonExtent(2LL * FGrid->ButtonEdgeWidth() + FWidth);
}

int TgxCustomButton::FullHeight() const {
    return ButtonExtent(2LL * FGrid->ButtonEdgeWidth() + FHeight);
}

int TgxVertSpinButton::FullHeight() const {
    // Two halves of FHeight plus the divider: a height of 8 gives 17.
    return ButtonExtent(2LL * FHeight + 1);
}

int TgxHorzSpinButton::FullWidth() const {
    return ButtonExtent(2LL * FWidth + 1);
}

TgxBitmapButton::TgxBitmapButton(TgxBaseGrid* Grid, TBitmap* Bitmap, TColor TransparentColor,
                                 int Width, int Height, TBitmap* SharedDefault)
    : TgxCustomButton(Grid, Bitmap, TransparentColor, Width, Height), FDefault(SharedDefault) {
    // A null bitmap or the shared default leaves FOwnBitmap null, so GetBitmap falls back to
    // FDefault.
    if (Bitmap && Bitmap != SharedDefault) FOwnBitmap = MakeCopy(Bitmap);
}

TgxBitmapButton::~TgxBitmapButton() {
    // The shared faces are never freed here; a null FOwnBitmap makes the delete do nothing.
    if (FOwnBitmap != SharedArrowBitmap() && FOwnBitmap != SharedDetailBitmap()) delete FOwnBitmap;
}

TBitmap* TgxBitmapButton::GetBitmap() const {
    return FOwnBitmap ? FOwnBitmap : FDefault;
}

bool TgxBitmapButton::IsDefault() const {
    return GetBitmap() == FDefault;
}

TgxComboButton::TgxComboButton(TgxBaseGrid* Grid, TBitmap* Bitmap, TColor TransparentColor,
                               int Width, int Height)
    : TgxBitmapButton(Grid, Bitmap, TransparentColor, Width, Height, SharedArrowBitmap()) {}

TgxNormalButton::TgxNormalButton(TgxBaseGrid* Grid, TBitmap* Bitmap, TColor TransparentColor,
                                 int Width, int Height)
    : TgxBitmapButton(Grid, Bitmap, TransparentColor, Width, Height, SharedDetailBitmap()) {}

TgxDateTimeButton::TgxDateTimeButton(TgxBaseGrid* Grid, TBitmap* Bitmap, TColor TransparentColor,
                                     int Width, int Height)
    : TgxCustomButton(Grid, Bitmap, TransparentColor, Width, Height) {
    // The detail face sets only the pop-up flag and is not copied; the arrow face or null keeps
    // the arrow default.
    if (Bitmap == SharedDetailBitmap())
        FPopup = true;
    else if (Bitmap != SharedArrowBitmap() && Bitmap)
        FOwnBitmap = MakeCopy(Bitmap);
}

TgxDateTimeButton::~TgxDateTimeButton() {
    delete FOwnBitmap;
}

TBitmap* TgxDateTimeButton::GetBitmap() const {
    if (FOwnBitmap) return FOwnBitmap;
    return FPopup ? SharedDetailBitmap() : SharedArrowBitmap();
}

bool TgxDateTimeButton::IsDefault() const {
    return FOwnBitmap == nullptr;
}

} // namespace grid
