// Printing.
#pragma once
void PrintActiveDocument();
