/*
 * Builds an EditorOptions record from the editor's command line plus an extra argument string.
 * Both strings are split into words by SplitCommandLine. The first word of the command line is
 * skipped, while every word of the extra string is read afterwards, so its values overwrite
 * earlier ones. A word that starts with "--" or "/" and matches no switch, or whose value fails to
 * parse, is kept in unknown. Any other word is taken as a document path.
 */
#include "EditorOptions.h"

#include <cwchar>
#include <string_view>

#include "ToolText.h"

namespace rilotools {
namespace {

bool TakeValue(std::wstring_view arg, std::wstring_view name, std::wstring* value) {
  // The prefix match is case-sensitive, and an empty value after the name still counts as a match.
  if (arg.size() < name.size() || arg.substr(0, name.size()) != name) return false;
  *value = std::wstring(arg.substr(name.size()));
  return true;
}

bool ToInt(std::wstring_view text, int* out) {
  long long v = 0;
  if (!ParseNumber(text, &v)) return false;
  *out = static_cast<int>(v);
  return true;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    // Only ASCII letters are folded, by subtracting 32. Every other character must match exactly.
    if (x >= L'a' && x <= L'z') x -= 32;
    if (y >= L'a' && y <= L'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool ParsePos(std::wstring_view text, EditorOptions* o) {
  int v[4];
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = text.find(L',');
    // The first three parts must each end at a comma, and the fourth is whatever remains, so
    // "10,20,300,200" gives x=10, y=20, width=300 and height=200.
    const std::wstring_view part = k < 3 ? text.substr(0, comma) : text;
    if ((k < 3 && comma == std::wstring_view::npos) || !ToInt(part, &v[k])) return false;
    if (k < 3) text.remove_prefix(comma + 1);
  }
  // The fields are written only after all four numbers parse.
  o->x = v[0];
  o->y = v[1];
  o->width = v[2];
  o->height = v[3];
  return true;
}

void ParseArgs(const std::vector<std::wstring>& args, std::size_t from, EditorOptions* out) {
  EditorOptions& o = *out;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    std::wstring v;
    bool ok = true;
    if (SameIgnoringCase(a, L"/RO")) {
      o.readOnly = true;
    } else if (a.size() >= 2 && a[0] == L'/' && (a[1] == L'L' || a[1] == L'l')) {
      o.hasLink = true;
      o.link = a.substr(2);
    } else if (TakeValue(a, L"--log=", &o.logFile) || TakeValue(a, L"--pidfile=", &o.pidFile)) {
    } else if (a == L"--decline-close") {
      o.declineClose = true;
    } else if (a == L"--silent") {
      o.silent = true;
    } else if (a == L"--notice") {
      o.notice = true;
    } else if (a == L"--report-twice") {
      o.reportTwice = true;
    } else if (TakeValue(a, L"--report-tail=", &o.reportTail)) {
      o.hasReportTail = true;
    } else if (TakeValue(a, L"--reply-delay=", &v)) {
      ok = ToInt(v, &o.replyDelayMs);
    } else if (TakeValue(a, L"--close-delay=", &v)) {
      ok = ToInt(v, &o.closeDelayMs);
    } else if (TakeValue(a, L"--hang-after=", &v)) {
      ok = ToInt(v, &o.hangAfterMs);
    } else if (TakeValue(a, L"--rename-after=", &v)) {
      // MS:NEWPATH, the path itself may hold colons.
      const std::size_t colon = v.find(L':');
      // The split is at the first colon, so "500:C:\a.txt" gives 500 ms and "C:\a.txt".
      ok = colon != std::wstring::npos && ToInt(v.substr(0, colon), &o.renameAfterMs);
      if (ok) o.renamePath = v.substr(colon + 1);
    } else if (TakeValue(a, L"--fill=", &v)) {
      wchar_t* end = nullptr;
      o.fill = static_cast<unsigned>(std::wcstoul(v.c_str(), &end, 16));
      // Exactly six hex digits are required, so "FF8000" becomes 0xFF8000. A bad value also clears
      // hasFill if an earlier --fill= had set it.
      ok = o.hasFill = v.size() == 6 && end && *end == L'\0';
    } else if (TakeValue(a, L"--open-every=", &v)) {
      const std::size_t colon = v.find(L':');
      // "250:3" means an interval of 250 ms and a count of 3. An interval of zero or less is
      // rejected.
      ok = colon != std::wstring::npos && ToInt(v.substr(0, colon), &o.openEveryMs) &&
           ToInt(v.substr(colon + 1), &o.openCount) && o.openEveryMs > 0;
    } else if (TakeValue(a, L"--pos=", &v)) {
      ok = o.hasPos = ParsePos(v, &o);
    } else if (a.size() >= 2 && (a.compare(0, 2, L"--") == 0 || a[0] == L'/')) {
      ok = false;
    } else {
      o.documents.push_back(a);
    }
    if (!ok) o.unknown.push_back(a);
  }
}

}  // namespace

EditorOptions ParseEditorOptions(const std::wstring& commandLine, const std::wstring& extra) {
  EditorOptions o;
  const std::vector<std::wstring> args = SplitCommandLine(commandLine, &o.rawArgs);
  ParseArgs(args, 1, &o);
  ParseArgs(SplitCommandLine(extra), 0, &o);
  return o;
}

}  // namespace rilotools
