// The find panel's title texts and its pure decisions.
#include "search/find_panel.h"

#include <algorithm>

LocalizedTable<1> FindPanelTitleText = {
    {L"\u0628\u062D\u062B \u0648\u0627\u0633\u062A\u0628\u062F\u0627\u0644"},  // Arabic
    {L"Cari dan Ganti"},
    {L"\u67E5\u627E\u548C\u66FF\u6362"},
    {L"Suchen und Ersetzen"},
    {L"Find and Replace"},
    {L"Buscar y reemplazar"},
    {L"Rechercher et remplacer"},
    {L"\u0916\u094B\u091C\u0947\u0902 \u0914\u0930 \u092C\u0926\u0932\u0947\u0902"},
    {L"Trova e sostituisci"},
    {L"\u691C\u7D22\u3068\u7F6E\u63DB"},
    {L"\uCC3E\uAE30 \uBC0F \uBC14\uAFB8\uAE30"},
    {L"Zoeken en vervangen"},
    {L"\u062C\u0633\u062A\u062C\u0648 \u0648 \u062C\u0627\u06CC\u06AF\u0632\u06CC\u0646\u06CC"},
    {L"Znajd\u017A i zamie\u0144"},
    {L"Localizar e substituir"},
    {L"\u041D\u0430\u0439\u0442\u0438 \u0438 \u0437\u0430\u043C\u0435\u043D\u0438\u0442\u044C"},
    {L"\u0E04\u0E49\u0E19\u0E2B\u0E32\u0E41\u0E25\u0E30\u0E41\u0E17\u0E19\u0E17\u0E35\u0E48"},
    {L"Bul ve De\u011Fi\u015Ftir"},
    {L"\u0417\u043D\u0430\u0439\u0442\u0438 \u0456 \u0437\u0430\u043C\u0456\u043D\u0438\u0442\u0438"},
    {L"T\u00ECm v\u00E0 thay th\u1EBF"},
};

// Up adds one and Down subtracts one, clamped to the ends of the history. The first press from -1
// jumps to 0 on Up or count - 1 on Down. For example, index 2 with count 3 and Up gives 3, which
// is clamped back to 2. A count of zero or less gives -1.
int NextFindHistoryIndex(int index, int count, bool up) {
    if (count <= 0) return -1;
    int next = index < 0 ? (up ? 0 : count - 1) : index + (up ? 1 : -1);
    return std::clamp(next, 0, count - 1);
}

// The width follows the cursor as mainWidth - x, but never drops below 240. It is also capped so
// that at least 312 pixels are left, plus 220 when the side bar shows, with the cap itself never
// below 260. For example, mainWidth 1000 with the side bar and x 100 asks for 900 but gets
// max(468, 260) = 468.
int FindPanelWidthForDrag(int mainWidth, int x, int sideBarShown) {
    const int upper = std::max(mainWidth - 312 - (sideBarShown ? 220 : 0), 260);
    return std::min(upper, std::max(mainWidth - x, 240));
}
