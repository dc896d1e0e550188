// The painters' fill helpers.
#include "ui/painting.h"

HGDIOBJ FillRectWithColor(HDC dc, const RECT& rect, COLORREF color) {
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    return SelectObject(dc, previous);
}

void DrawRoundBox(HDC dc, const RECT& r, COLORREF fill, COLORREF outline) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, fill);
    // With a null pen the filled shape is one pixel smaller; draw it one pixel larger.
    RoundRect(dc, r.left, r.top, r.right + 1, r.bottom + 1, 6, 6);
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, 6, 6);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}
