// Build rules, the default commands and macro expansion: pure text work.
#include "tools/build_runner.h"

#include "base/ascii_case.h"
#include "documents/store_json.h"
#include "documents/language_ids.h"

const wchar_t DefaultBuildConfigText[] =
    L"{\n"
    L"  \"rules\": [\n"
    L"    { \"ext\": [\"cpp\", \"cc\", \"c\"], \"cmd\": \"g++ -O2 \\\"$(file)\\\" -o \\\"$(exe)\\\" && \\\"$(exe)\\\"\" },\n"
    L"    { \"ext\": [\"py\"],  \"cmd\": \"python \\\"$(file)\\\"\" },\n"
    L"    { \"ext\": [\"js\"],  \"cmd\": \"node \\\"$(file)\\\"\" },\n"
    L"    { \"ext\": [\"cs\"],  \"cmd\": \"csc /nologo /out:\\\"$(exe)\\\" \\\"$(file)\\\" && \\\"$(exe)\\\"\" }\n"
    L"  ]\n"
    L"}\n";

namespace {

constexpr size_t npos = std::wstring::npos;

// Each entry with a '.' in front unless it has one; what is then shorter than two characters
// (an empty entry, a lone dot) and items that are no strings are dropped.
std::vector<std::wstring> RuleExtensions(const nlohmann::json& rule) {
    std::vector<std::wstring> extensions;
    const nlohmann::json* list = JsonMember(rule, "ext");
    if (!list || !list->is_array()) return extensions;
    for (const nlohmann::json& item : *list) {
        std::wstring entry = JsonText(item);
        if (!entry.empty() && entry[0] != L'.') entry.insert(entry.begin(), L'.');
        if (entry.size() >= 2) extensions.push_back(std::move(entry));
    }
    return extensions;
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == npos ? path : path.substr(slash + 1);
}

// Whether the command interpreter reads text[0, end) as ending inside double quotes: a quote
// opens or closes them, except one escaped by a caret outside them.
bool InsideQuotes(const std::wstring& text, size_t end) {
    bool inside = false;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == L'"') inside = !inside;
        else if (!inside && text[i] == L'^') ++i;
    }
    return inside;
}

// A value written so that the interpreter, running it through "call", passes it on as it is.
// A '%' becomes "%" (quotes around it), which cannot start or end a variable, inside quotes or
// out. Outside quotes a caret is an escape, so a '^' is written "^^". Inside quotes Windows'
// "call" doubles every caret and then reads the line again, where only carets outside quotes
// are escapes: so there the quotes are closed around the two carets and reopened.
std::wstring QuoteForInterpreter(const std::wstring& value, bool insideQuotes, bool callDoublesCarets) {
    std::wstring out;
    out.reserve(value.size());
    for (wchar_t c : value) {
        if (c == L'%') out += L"\"%\"";
        else if (c == L'^' && !insideQuotes) out += L"^^";
        else if (c == L'^' && callDoublesCarets) out += L"\"^^\"";
        else out += c;
    }
    return out;
}

// Replaces every occurrence of macro, continuing after each insertion; the value is quoted for
// the place it lands in (every inserted value leaves the quoting as it found it).
void ReplaceMacro(std::wstring& text, const std::wstring& macro, const std::wstring& value, bool callDoublesCarets) {
    size_t at = 0;
    while ((at = text.find(macro, at)) != npos) {
        const std::wstring quoted = QuoteForInterpreter(value, InsideQuotes(text, at), callDoublesCarets);
        text.replace(at, macro.size(), quoted);
        at += quoted.size();
    }
}

}  // namespace

std::vector<BuildRule> ParseBuildRules(const std::wstring& text) {
    std::vector<BuildRule> rules;
    const StoreJson store = ReadStoreJson(text);
    const nlohmann::json* list = JsonMember(store.Value, "rules");
    if (!list || !list->is_array()) return rules;
    for (const nlohmann::json& item : *list) {
        BuildRule rule;
        rule.Extensions = RuleExtensions(item);
        JsonMemberString(item, "cmd", rule.CommandTemplate);
        if (!rule.Extensions.empty() && !rule.CommandTemplate.empty()) rules.push_back(std::move(rule));
    }
    return rules;
}

std::wstring BuildFileExtension(const std::wstring& path) {
    const std::wstring name = FileNameOf(path);
    const size_t dot = name.rfind(L'.');
    if (dot == npos) return std::wstring();
    return LowerAsciiLetters(name.substr(dot));
}

std::wstring DefaultBuildCommand(int language) {
    switch (language) {
    case LangCpp: return L"g++ -O2 \"$(file)\" -o \"$(exe)\" && \"$(exe)\"";
    case LangCSharp: return L"csc /nologo /out:\"$(exe)\" \"$(file)\" && \"$(exe)\"";
    case LangPython: return L"python \"$(file)\"";
    case LangJsTs: return L"node \"$(file)\"";
    default: return L"type \"$(file)\"";
    }
}

std::wstring ChooseBuildCommand(const std::vector<BuildRule>& rules, const std::wstring& path, int language) {
    const std::wstring extension = BuildFileExtension(path);
    if (!extension.empty()) {
        for (const BuildRule& rule : rules)
            for (const std::wstring& entry : rule.Extensions)
                if (entry == extension) return rule.CommandTemplate;
    }
    return DefaultBuildCommand(language);
}

std::wstring ReplaceExtensionWithExe(const std::wstring& path) {
    const size_t dot = path.rfind(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    if (dot != npos && (slash == npos || dot > slash)) return path.substr(0, dot) + L".exe";
    return path + L".exe";
}

std::wstring ExpandBuildMacros(const std::wstring& commandTemplate, const std::wstring& path,
                               bool callDoublesCarets) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring dir = slash == npos ? std::wstring() : path.substr(0, slash);
    const std::wstring name = FileNameOf(path);
    const size_t dot = name.rfind(L'.');
    const std::wstring stem = dot == npos ? name : name.substr(0, dot);
    std::wstring text = commandTemplate;
    ReplaceMacro(text, L"$(file)", path, callDoublesCarets);
    ReplaceMacro(text, L"$(dir)", dir, callDoublesCarets);
    ReplaceMacro(text, L"$(name)", name, callDoublesCarets);
    ReplaceMacro(text, L"$(namenoext)", stem, callDoublesCarets);
    ReplaceMacro(text, L"$(exe)", ReplaceExtensionWithExe(path), callDoublesCarets);
    return text;
}

std::vector<int> TabsToSaveBeforeBuild(const std::vector<DocumentTab>& tabs, int activeIndex) {
    std::vector<int> order;
    const int count = static_cast<int>(tabs.size());
    if (activeIndex >= 0 && activeIndex < count && tabs[activeIndex].Modified) order.push_back(activeIndex);
    for (int i = 0; i < count; ++i)
        if (i != activeIndex && tabs[i].Modified && !tabs[i].Path.empty()) order.push_back(i);
    return order;
}

std::wstring BuildCommandLine(const std::wstring& expanded) { return L"cmd /c call " + expanded + L" 2>&1"; }

std::wstring BuildStartFailureText(unsigned long error, const std::wstring& commandLine) {
    // Formatted without a fixed buffer: a command line may be tens of thousands of characters.
    return L"\u6784\u5efa\u547d\u4ee4\u542f\u52a8\u5931\u8d25 (\u9519\u8bef\u7801 " + std::to_wstring(error) + L")\n" +
           commandLine;
}

size_t BuildOutputTailStart(const std::vector<uint8_t>& tail) {
    for (size_t i = 0; i < tail.size(); ++i)
        if (tail[i] == '\n') return i + 1;
    size_t i = 0;
    while (i < tail.size() && (tail[i] & 0xC0) == 0x80) ++i;
    return i;
}

std::wstring BuildOutputTruncatedNote(uint64_t shownBytes, uint64_t totalBytes) {
    return L"(Output truncated: showing the last " + std::to_wstring(shownBytes) + L" of " +
           std::to_wstring(totalBytes) + L" bytes)\n";
}

std::wstring BuildPanelText(const std::wstring& output, bool cancelled, const std::wstring& emptyText,
                            const std::wstring& cancelledText) {
    std::wstring text = output.empty() ? emptyText : output;
    if (cancelled) text = cancelledText + text;
    return text;
}
