/*
 * Converts the project's comment texts in place between the two Chinese scripts, through an OpenCC
 * library found at run time. A menu command enters RunCommand, which asks first, checks the
 * converters, has ConvertAll walk the grid and the device tables, and then updates the project
 * state and the window. ConvertAll gets the direction as a function pointer, so both directions
 * share one walk. The two converters are function-local statics over one shared table of library
 * functions, and the outcome of the first attempt to open them holds for the run.
 */
#include "editor/files/scriptconvert.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <opencc/opencc.h>

#include <cstring>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/files/roles.h"
#include "platform/messagebox.h"

namespace {

// ScriptConverterMissingText spells out the same two names, so a change here needs one there.
constexpr char kToSimplifiedConfig[] = "tw2s.json";
constexpr char kToTraditionalConfig[] = "s2tw.json";

// The OpenCC library, loaded when a converter is first opened and kept for
// the run: a start that converts nothing does not load it. Empty when the
// library or one of its functions is missing.
struct OpenccLibrary {
  opencc_t (*open)(const char*) = nullptr;
  char* (*convertUtf8)(opencc_t, const char*, size_t) = nullptr;
  void (*convertUtf8Free)(char*) = nullptr;
  int (*close)(opencc_t) = nullptr;
  // A partly resolved table counts as not loaded, since calling the absent function would be a
  // call through null.
  bool Loaded() const { return open && convertUtf8 && convertUtf8Free && close; }
};

// dlsym gives null for an absent name, which Loaded() detects. F comes from the member, so nothing
// compares the signature with the library's own.
template <typename F>
void Resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
}

const OpenccLibrary& Opencc() {
  // Runs once, and a failure is kept too: a library installed later is seen at the next start. The
  // handle is not closed, so the pointers still work when the static converters are destroyed at
  // exit.
  static const OpenccLibrary library = [] {
    OpenccLibrary l;
    void* handle = dlopen(KELVO_OPENCC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return l;
    Resolve(handle, "opencc_open", l.open);
    Resolve(handle, "opencc_convert_utf8", l.convertUtf8);
    Resolve(handle, "opencc_convert_utf8_free", l.convertUtf8Free);
    Resolve(handle, "opencc_close", l.close);
    return l;
  }();
  return library;
}

// One OpenCC converter, opened on first use and kept for the run.
class Converter {
 public:
  explicit Converter(QByteArray config) : config_(std::move(config)) {}
  ~Converter() { Close(); }
  // A copy would close the same handle a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Open() {
    if (!tried_) {
      // Set before the attempt, so a failed open is not repeated for each text of a walk.
      tried_ = true;
      if (Opencc().Loaded()) handle_ = Opencc().open(config_.constData());
    }
    return Valid();
  }
  bool Convert(QString& text) {
    if (!Open()) return false;
    const QByteArray utf8 = text.toUtf8();
    char* out = Opencc().convertUtf8(handle_, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!out) return false;
    // The buffer belongs to OpenCC: it is copied first, then given back to the library's own free
    // function.
    text = QString::fromUtf8(out, static_cast<qsizetype>(std::strlen(out)));
    Opencc().convertUtf8Free(out);
    return true;
  }
  // The configuration where OpenCC looks for it: the working directory,
  // then OpenCC's data folder.
  bool Installed() const {
    // Finding the file proves little about the library itself; Open() can still fail afterwards.
    const QString name = QFile::decodeName(config_);
    return QFileInfo(name).isFile() || QFileInfo(QStringLiteral(KELVO_OPENCC_DATADIR "/") + name).isFile();
  }

 private:
  // opencc_open reports failure as -1, not as null. The handle also starts at -1, so a converter
  // whose library did not load is invalid without a further test.
  bool Valid() const { return handle_ != reinterpret_cast<opencc_t>(-1) && handle_ != nullptr; }
  void Close() {
    if (Valid()) Opencc().close(handle_);
    handle_ = reinterpret_cast<opencc_t>(-1);
  }
  QByteArray config_;
  opencc_t handle_ = reinterpret_cast<opencc_t>(-1);
  bool tried_ = false;
};

Converter& ToSimplified() {
  static Converter c(kToSimplifiedConfig);
  return c;
}

Converter& ToTraditional() {
  static Converter c(kToTraditionalConfig);
  return c;
}

bool NeedsConversion(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return true;
  return false;
}

bool ConvertText(QString& text, Converter& conv) {
  // Text without a character from 0x80 up skips the library, yet the result still tells whether
  // the converter opens: "PUMP 1" stays as it is and gives true only with a working converter.
  if (text.isEmpty() || !NeedsConversion(text)) return conv.Open();
  return conv.Convert(text);
}

// The results of convert are ignored: a text that fails stays as it was and the walk goes on.
void ConvertAll(Editor& ed, bool (*convert)(QString&)) {
  const bool& stop = ed.project.blnUserStop;
  // Keeps the row index inside the grid whatever length is recorded.
  const int rows = std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows);
  for (int r = 0; r < rows; ++r) {
    typLadderRow& o = ed.ladder.udtOcfCells[r];
    if (o.code == 'U' && o.instruction == u"CMT") convert(o.operand);
    if (stop) return;
  }
  DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  auto walk = [&](CompTable& table, int highest, bool wiring) {
    // The highest offset is inclusive, so 0 still visits one entry and a negative one visits none;
    // the size test covers a table shorter than the model's range.
    for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) {
      typCompInfo& rec = table[i];
      convert(rec.nickname);
      convert(rec.comment);
      if (wiring) convert(rec.wiring);
      // Tested after the whole entry, so its texts are not left in two scripts by a stop. False
      // ends the outer walk as well.
      if (stop) return false;
    }
    return true;
  };
  if (!walk(d.udtCompX, m.intMaxX, true) || !walk(d.udtCompY, m.intMaxY, true)) return;
  for (const CompSegmentDef& s : kCompSegments)
    if (!s.IsSpecial() && !walk(s.TableIn(d), s.In(m).max, false)) return;
  if (!walk(d.udtCompP, m.intMaxP, false)) return;
  walk(d.udtCompN, m.intMaxN, false);
}

bool RunCommand(Editor& ed, bool toSimplified) {
  ProjectFilesState& pf = ed.project;
  LcidMenus& menus = pf.lcidMenus;
  // Clears the flag of this direction only; the window receives the whole set of menu states.
  auto disable = [&] {
    (toSimplified ? menus.scEnabled : menus.tcEnabled) = false;
    if (DocumentWindow* d = ed.roles.documentWindow) d->ApplyLcidMenus(menus);
  };
  if (ShowMessage(GetResText(kTextCannotUndoSaveFirst), msgbox::OKCancel, QString()) == msgbox::Cancel) return false;
  // Asked after the question, so cancelling loads nothing. Both directions must open, even though
  // one is used.
  if (!ScriptConverterAvailable()) {
    disable();
    ShowMessage(ScriptConverterMissingText(), msgbox::Critical, QString());
    return false;
  }
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(11);
  if (toSimplified)
    ConvertComments_SC(ed);
  else
    ConvertComments_TC(ed);
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(0);
  // The language must follow the script of the texts, because the next save takes its code page
  // from it.
  pf.lngProjectLcid = toSimplified ? 2052 : 1028;
  disable();
  // The texts changed: the project must be saved (and translated) again.
  SetModified(ed);
  ed.doc.blnParsingOK = false;
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  return true;
}

}  // namespace

// The second converter is not tried when the first fails.
bool ScriptConverterAvailable() { return ToSimplified().Open() && ToTraditional().Open(); }

bool ScriptConverterInstalled() { return ToSimplified().Installed() && ToTraditional().Installed(); }

QString ScriptConverterMissingText() {
  return QStringLiteral("It doesn't install OpenCC or its configuration (tw2s.json, s2tw.json)!");
}

bool ConvertTextToSC(QString& text) { return ConvertText(text, ToSimplified()); }
bool ConvertTextToTC(QString& text) { return ConvertText(text, ToTraditional()); }

void ConvertComments_SC(Editor& ed) { ConvertAll(ed, ConvertTextToSC); }
void ConvertComments_TC(Editor& ed) { ConvertAll(ed, ConvertTextToTC); }

bool mnuLCID_SC_Click(Editor& ed) { return RunCommand(ed, true); }
bool mnuLCID_TC_Click(Editor& ed) { return RunCommand(ed, false); }
