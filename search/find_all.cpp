// Find all: the line matcher, grouping and the rows of the results list.
#include "search/find_all.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <unordered_map>

#include "base/ascii_case.h"
#include "base/line_ends.h"
#include "base/paths.h"
#include "base/word_characters.h"
#include "documents/encoding.h"

#include "search/text_fold.h"
#include "search/text_regex.h"

std::vector<FindHit> FindHits;
std::vector<FindGroup> FindGroups;
std::vector<ResultRow> ResultRows;

LocalizedTable<1> FindSummaryText = {
    {L"%d \u0646\u062A\u064A\u062C\u0629 \u0641\u064A %d \u0645\u0644\u0641"},  // Arabic
    {L"%d kecocokan dalam %d berkas"},
    {L"%d \u4E2A\u5339\u914D\uFF0C\u5171 %d \u4E2A\u6587\u4EF6"},
    {L"%d Treffer in %d Dateien"},
    {L"%d matches in %d files"},
    {L"%d coincidencias en %d archivos"},
    {L"%d correspondances dans %d fichiers"},
    {L"%d \u092E\u093F\u0932\u093E\u0928, %d \u092B\u093C\u093E\u0907\u0932\u094B\u0902 \u092E\u0947\u0902"},
    {L"%d corrispondenze in %d file"},
    {L"%d \u4EF6\u4E00\u81F4 (%d \u30D5\u30A1\u30A4\u30EB)"},
    {L"%d\uAC1C \uC77C\uCE58 (%d\uAC1C \uD30C\uC77C)"},
    {L"%d overeenkomsten in %d bestanden"},
    {L"%d \u0645\u0648\u0631\u062F \u062F\u0631 %d \u0641\u0627\u06CC\u0644"},
    {L"%d dopasowa\u0144 w %d plikach"},
    {L"%d correspond\u00EAncias em %d arquivos"},
    {L"%d \u0441\u043E\u0432\u043F\u0430\u0434\u0435\u043D\u0438\u0439 \u0432 %d \u0444\u0430\u0439\u043B\u0430\u0445"},
    {L"\u0E1E\u0E1A %d \u0E23\u0E32\u0E22\u0E01\u0E32\u0E23\u0E43\u0E19 %d \u0E44\u0E1F\u0E25\u0E4C"},
    {L"%d e\u015Fle\u015Fme, %d dosyada"},
    {L"%d \u0437\u0431\u0456\u0433\u0456\u0432 \u0443 %d \u0444\u0430\u0439\u043B\u0430\u0445"},
    {L"%d k\u1EBFt qu\u1EA3 trong %d t\u1EC7p"},
};

LocalizedTable<1> FindIncompleteText = {
    {L"لا توجد ذاكرة كافية للبحث في كل ملفات المجلد؛ القائمة غير مكتملة."},
    {L"Memori tidak cukup untuk mencari di semua berkas dalam folder; daftar ini tidak lengkap."},
    {L"内存不足，无法搜索文件夹中的所有文件；列表不完整。"},
    {L"Nicht genug Speicher, um alle Dateien des Ordners zu durchsuchen; die Liste ist unvollständig."},
    {L"Not enough memory to search every file in the folder; the list is incomplete."},
    {L"No hay memoria suficiente para buscar en todos los archivos de la carpeta; la lista está incompleta."},
    {L"Mémoire insuffisante pour rechercher dans tous les fichiers du dossier ; la liste est incomplète."},
    {L"फ़ोल्डर की हर फ़ाइल में खोजने के लिए पर्याप्त मेमोरी नहीं है; सूची अधूरी है।"},
    {L"Memoria insufficiente per cercare in tutti i file della cartella; l'elenco è incompleto."},
    {L"メモリが不足しているため、フォルダー内のすべてのファイルを検索できません。一覧は不完全です。"},
    {L"메모리가 부족하여 폴더의 모든 파일을 검색할 수 없습니다. 목록이 완전하지 않습니다."},
    {L"Onvoldoende geheugen om alle bestanden in de map te doorzoeken; de lijst is onvolledig."},
    {L"حافظه برای جستجو در همه فایل‌های پوشه کافی نیست؛ فهرست ناقص است."},
    {L"Za mało pamięci, aby przeszukać wszystkie pliki w folderze; lista jest niepełna."},
    {L"Memória insuficiente para pesquisar todos os arquivos da pasta; a lista está incompleta."},
    {L"Недостаточно памяти для поиска во всех файлах папки; список неполон."},
    {L"หน่วยความจำไม่พอสำหรับค้นหาทุกไฟล์ในโฟลเดอร์ รายการนี้ไม่ครบถ้วน"},
    {L"Klasördeki tüm dosyalarda aramak için yeterli bellek yok; liste eksik."},
    {L"Недостатньо пам’яті для пошуку в усіх файлах теки; список неповний."},
    {L"Không đủ bộ nhớ để tìm trong mọi tệp của thư mục; danh sách chưa đầy đủ."},
};

namespace {

// Neither neighbour of [start, end) that exists is a word character.
bool StandsAlone(std::wstring_view line, size_t start, size_t end) {
    return !(start > 0 && IsWordCharacterAt(line, start - 1)) && !IsWordCharacterAt(line, end);
}

// Plain search for `query` in `haystack`, the line as it is with Match case, else the line and
// the query folded (which keeps positions); whole words are judged on the line itself.
bool MatchPlain(std::wstring_view line, std::wstring_view haystack, std::wstring_view query, bool wholeWord,
                int& column, int& length) {
    if (query.empty()) return false;
    size_t from = 0;
    while (from <= haystack.size()) {
        const size_t at = haystack.find(query, from);
        if (at == std::wstring_view::npos) return false;
        if (!wholeWord || StandsAlone(line, at, at + query.size())) {
            column = static_cast<int>(at);
            length = static_cast<int>(query.size());
            return true;
        }
        from = at + 1;
    }
    return false;
}

bool MatchRegex(std::wstring_view line, TextRegex& regex, bool wholeWord, int& column, int& length) {
    size_t from = 0;
    TextRegexMatch match;
    while (from <= line.size()) {
        if (SearchTextRegex(regex, line, from, &match) != TextRegexResult::Match) return false;
        const size_t start = match.start(), end = match.end();
        // An empty match lists nothing; the search goes on after it, so x* still finds "xx".
        if (end > start && (!wholeWord || StandsAlone(line, start, end))) {
            column = static_cast<int>(start);
            length = static_cast<int>(end - start);
            return true;
        }
        size_t next = end > start ? end : start + 1;
        // Never resume inside a surrogate pair.
        if (next < line.size() && next > 0 && (line[next] & 0xFC00) == 0xDC00 && (line[next - 1] & 0xFC00) == 0xD800)
            ++next;
        from = next;
    }
    return false;
}

}  // namespace

TextRegexPtr CompileFindInFilesRegex(std::wstring_view query, int flags) {
    if (!(flags & SCFIND_REGEXP)) return nullptr;
    return CompileTextRegex(query, !(flags & SCFIND_MATCHCASE), true);
}

bool MatchLine(std::wstring_view line, const std::wstring& query, int flags, int& column, int& length,
               TextRegex* regex, const std::wstring* prepared) {
    const bool wholeWord = (flags & SCFIND_WHOLEWORD) != 0;
    if (flags & SCFIND_REGEXP) return regex && MatchRegex(line, *regex, wholeWord, column, length);
    if (flags & SCFIND_MATCHCASE) return MatchPlain(line, line, query, wholeWord, column, length);
    const std::wstring folded = FoldCaseText(line);
    return MatchPlain(line, folded, prepared ? *prepared : FoldCaseText(query), wholeWord, column, length);
}

void MatchTextLines(const std::wstring& text, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel) {
    const bool plain = !(flags & SCFIND_REGEXP);
    // A line holds no line end, so a plain query with one is in no line.
    if (plain && (query.empty() || query.find_first_of(L"\r\n") != std::wstring::npos)) return;
    if (!plain && !regex) return;
    const bool fold = plain && !(flags & SCFIND_MATCHCASE);
    // Plain searches fold the whole text once and jump from one candidate to the next, so
    // lines without the query are never looked at one by one.
    const std::wstring folded = fold ? FoldCaseText(text) : std::wstring();
    const std::wstring_view haystack = fold ? std::wstring_view(folded) : std::wstring_view(text);
    const std::wstring needle = fold ? FoldCaseText(query) : query;
    const std::wstring_view all(text);
    size_t lineStart = 0;
    int lineNumber = 1;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return;
        if (plain) {
            const size_t candidate = haystack.find(needle, lineStart);
            if (candidate == std::wstring_view::npos) return;
            lineStart = StartOfLineHolding(all, lineStart, candidate, &lineNumber);
        }
        const size_t lineEnd = FindLineEnd(all, lineStart);
        const std::wstring_view line = all.substr(lineStart, lineEnd - lineStart);
        int column = 0, length = 0;
        bool hit;
        if (plain) hit = MatchPlain(line, haystack.substr(lineStart, lineEnd - lineStart), needle,
                                    (flags & SCFIND_WHOLEWORD) != 0, column, length);
        else hit = MatchLine(line, query, flags, column, length, regex, nullptr);
        if (hit && !onHit(lineNumber, line, column, length)) return;
        if (lineEnd == all.size()) return;
        lineStart = lineEnd + LineEndLength(all, lineEnd);
        ++lineNumber;
    }
}

namespace {

// Finds needle (lowered when folding) in bytes from `from`; npos when absent. Sixteen
// positions at a time compare the needle's first and last bytes, then check the rest.
class ByteSearcher {
public:
    ByteSearcher(std::string needle, bool fold) : Needle(std::move(needle)), Fold(fold) {}
    size_t Find(std::string_view bytes, size_t from) const {
        const size_t m = Needle.size(), n = bytes.size();
        if (m == 0 || n < m) return std::string_view::npos;
        const auto* text = reinterpret_cast<const uint8_t*>(bytes.data());
        const auto* needle = reinterpret_cast<const uint8_t*>(Needle.data());
        const uint8_t first = needle[0], last = needle[m - 1];
        const __m128i firstLower = _mm_set1_epi8(static_cast<char>(first));
        const __m128i firstUpper = _mm_set1_epi8(static_cast<char>(Other(first)));
        const __m128i lastLower = _mm_set1_epi8(static_cast<char>(last));
        const __m128i lastUpper = _mm_set1_epi8(static_cast<char>(Other(last)));
        size_t pos = from;
        for (; pos + m - 1 + 16 <= n; pos += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + pos));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + pos + m - 1));
            const __m128i firstHit = _mm_or_si128(_mm_cmpeq_epi8(a, firstLower), _mm_cmpeq_epi8(a, firstUpper));
            const __m128i lastHit = _mm_or_si128(_mm_cmpeq_epi8(b, lastLower), _mm_cmpeq_epi8(b, lastUpper));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit)));
            while (mask) {
                const size_t at = pos + static_cast<size_t>(__builtin_ctz(mask));
                if (Equal(text + at + 1, needle + 1, m > 2 ? m - 2 : 0)) return at;
                mask &= mask - 1;
            }
        }
        for (; pos + m <= n; ++pos) {
            if (Equal(text + pos, needle, m)) return pos;
        }
        return std::string_view::npos;
    }

private:
    // The byte's other case when folding (itself otherwise).
    uint8_t Other(uint8_t c) const { return (Fold && c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }
    bool Equal(const uint8_t* a, const uint8_t* b, size_t n) const {
        if (!Fold) return memcmp(a, b, n) == 0;
        for (size_t i = 0; i < n; ++i) {
            if (LowerAsciiLetter(a[i]) != b[i]) return false;
        }
        return true;
    }
    std::string Needle;
    bool Fold;
};

// Finds the first place of any of several needles. Each needle's next place is kept between
// calls, which look from positions that only grow, so the text is scanned once per needle.
class AnyNeedleSearcher {
public:
    void Add(std::string needle, bool fold) {
        Searchers.emplace_back(std::move(needle), fold);
        Next.push_back(0);
        Known.push_back(false);
    }
    size_t Find(std::string_view bytes, size_t from) {
        size_t first = std::string_view::npos;
        for (size_t i = 0; i < Searchers.size(); ++i) {
            if (!Known[i] || (Next[i] != std::string_view::npos && Next[i] < from)) {
                Next[i] = Searchers[i].Find(bytes, from);
                Known[i] = true;
            }
            first = std::min(first, Next[i]);
        }
        return first;
    }

private:
    std::vector<ByteSearcher> Searchers;
    std::vector<size_t> Next;
    std::vector<bool> Known;
};

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Picks the lines a caseless plain query can be in: by the longest run of its characters that
// match only themselves in either ASCII case when that is two or more, else by one character
// beyond ASCII (or k or s) in any of its cases, the one whose cases take the most bytes; a
// single ASCII character when there is nothing else.
void AddCaselessNeedles(const std::wstring& query, AnyNeedleSearcher& searcher) {
    size_t best = 0, bestLength = 0;
    for (size_t i = 0; i < query.size();) {
        size_t j = i;
        while (j < query.size() && FoldsWithinAscii(query[j])) ++j;
        if (j - i > bestLength) best = i, bestLength = j - i;
        i = j + 1;
    }
    std::u32string mates;
    size_t matesBytes = 0;
    if (bestLength < 2) {
        for (size_t i = 0; i < query.size(); ++i) {
            char32_t c = query[i];
            if (FoldsWithinAscii(query[i])) continue;
            if ((c & 0xFC00) == 0xD800 && i + 1 < query.size() && (query[i + 1] & 0xFC00) == 0xDC00)
                c = 0x10000 + ((c - 0xD800) << 10) + (query[++i] - 0xDC00u);
            const std::u32string candidates = CaseMates(c);
            size_t shortest = 4;
            for (char32_t m : candidates) shortest = std::min(shortest, Utf8Of(m).size());
            if (shortest > matesBytes) mates = candidates, matesBytes = shortest;
        }
    }
    if (!mates.empty()) {
        for (char32_t m : mates) searcher.Add(Utf8Of(m), false);
        return;
    }
    searcher.Add(LowerAsciiLetters(Utf16ToUtf8(query.substr(best, bestLength))), true);
}

}  // namespace

bool MatchUtf8Lines(std::string_view bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel) {
    AnyNeedleSearcher searcher;
    if (flags & SCFIND_REGEXP) {
        wchar_t unit = 0;
        if (!regex || !TextRegexRequiredUnit(*regex, &unit) || unit >= 0x80) return false;
        searcher.Add(std::string(1, static_cast<char>(unit)), false);
    } else {
        // A line holds no line end: an empty query or one with a line end is in no line.
        if (query.empty() || query.find_first_of(L"\r\n") != std::wstring::npos) return true;
        if (flags & SCFIND_MATCHCASE) searcher.Add(Utf16ToUtf8(query), false);
        else AddCaselessNeedles(query, searcher);
    }
    const std::wstring prepared = FoldCaseText(query);
    size_t lineStart = 0;
    int lineNumber = 1;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return true;
        const size_t candidate = searcher.Find(bytes, lineStart);
        if (candidate == std::string_view::npos) return true;
        lineStart = StartOfLineHolding(bytes, lineStart, candidate, &lineNumber);
        // From the line's start: a candidate may be the LF of a CR LF that ends the line.
        const size_t lineEnd = FindLineEnd(bytes, lineStart);
        // The decoded line decides, so whole words and columns follow the same rules as
        // decoded text.
        const std::wstring line = Utf8BytesToUtf16(bytes.data() + lineStart, lineEnd - lineStart);
        int column = 0, length = 0;
        if (MatchLine(line, query, flags, column, length, regex, &prepared) && !onHit(lineNumber, line, column, length))
            return true;
        if (lineEnd == bytes.size()) return true;
        lineStart = lineEnd + LineEndLength(bytes, lineEnd);
        ++lineNumber;
    }
}

void MatchFileBytes(const std::vector<uint8_t>& bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel) {
    // UTF-8 files are searched as bytes where the query allows, decoding only candidate lines.
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n == 0) return;
    const bool utf16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    if (!utf16) {
        const size_t skip = (n > 2 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
        int valid = 0;
        ScanUtf8AndLineEnds(b + skip, n - skip, &valid, nullptr, nullptr, nullptr);
        if (valid && MatchUtf8Lines(std::string_view(reinterpret_cast<const char*>(b) + skip, n - skip), query, flags,
                                    regex, onHit, cancel))
            return;
    }
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    const std::wstring text = DecodeBytesToText(bytes, nullptr, nullptr);
    if (text.empty()) return;
    MatchTextLines(text, query, flags, regex, onHit, cancel);
}

std::vector<FindGroup> GroupFindHits(const std::vector<FindHit>& hits, const std::vector<FindGroup>& oldGroups) {
    // The first old group of each label, looked up once per group instead of scanned: a run
    // can have 3,000 groups, and this runs on the window's thread.
    std::unordered_map<std::wstring, int> collapsedByLabel;
    for (const FindGroup& old : oldGroups) collapsedByLabel.emplace(old.Label, old.Collapsed);
    std::vector<FindGroup> groups;
    for (size_t i = 0; i < hits.size();) {
        size_t j = i + 1;
        while (j < hits.size() && hits[j].Editor == hits[i].Editor && hits[j].Tab == hits[i].Tab &&
               hits[j].Path == hits[i].Path)
            ++j;
        FindGroup group;
        group.Label = hits[i].Title.empty() ? hits[i].Path : hits[i].Title;
        group.FirstHit = static_cast<int>(i);
        group.HitCount = static_cast<int>(j - i);
        const auto old = collapsedByLabel.find(group.Label);
        if (old != collapsedByLabel.end()) group.Collapsed = old->second;
        groups.push_back(std::move(group));
        i = j;
    }
    return groups;
}

std::vector<ResultRow> BuildRows(const std::vector<FindHit>& hits, const std::vector<FindGroup>& groups) {
    std::vector<ResultRow> rows;
    rows.reserve(1 + groups.size() + hits.size());
    if (hits.empty()) return rows;
    rows.push_back({ResultRowSummary, -1, -1});
    for (size_t g = 0; g < groups.size(); ++g) {
        rows.push_back({ResultRowGroup, static_cast<int>(g), -1});
        if (groups[g].Collapsed) continue;
        for (int j = 0; j < groups[g].HitCount; ++j)
            rows.push_back({ResultRowHit, static_cast<int>(g), groups[g].FirstHit + j});
    }
    return rows;
}

void BuildResultRows() { ResultRows = BuildRows(FindHits, FindGroups); }

std::wstring FoldPathKey(const std::wstring& path) {
    // A tab may hold a path in its "\\?\" form (a file named like a device) that a walk lists plainly.
    std::wstring key = PlainPathForm(path);
    if (!key.empty()) CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}
