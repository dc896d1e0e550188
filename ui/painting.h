// Fill helpers the painters share.
#pragma once
#include <windows.h>

// Fills rect with one colour through the stock DC brush; returns the final SelectObject's result.
HGDIOBJ FillRectWithColor(HDC dc, const RECT& rect, COLORREF color);
// A rectangle with 6 px rounded corners, filled and outlined (fields and buttons of the panels).
void DrawRoundBox(HDC dc, const RECT& r, COLORREF fill, COLORREF outline);
