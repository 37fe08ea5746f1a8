/*
 * Keeps a class registry in the settings store and creates objects from the libraries it names.
 * CreateObject turns a ProgID into a class id, the class id into a library path, then loads the
 * library and asks its DllGetClassObject for the object. RegisterServer runs the library's own
 * register or unregister entry and saves no class entries itself. Ids are stored bare and handed
 * out braced, with Bare giving the one form used for keys and comparisons.
 */
#include "comobject.h"

#include <dlfcn.h>

#include <QFileInfo>

#include "platform/settings.h"

namespace com {
namespace {

const QString kRegistryTitle = QStringLiteral("ComClasses");
const QString kClsidSection = QStringLiteral("CLSID");
const QString kProgIdSection = QStringLiteral("ProgID");

// The registry keeps ids without braces, upper case.
QString Bare(const QString& id) {
  QString s = id.trimmed();
  // Braces go only as a pair: "{ab-1}" becomes "AB-1", while "{ab-1" keeps its brace.
  if (s.startsWith(u'{') && s.endsWith(u'}')) s = s.mid(1, s.size() - 2);
  return s.toUpper();
}

QString Braced(const QString& bare) { return u'{' + bare + u'}'; }

// The constant false lets a caller set the reason and leave in one statement.
bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Opens a library once per path and keeps it loaded: objects it made may
// outlive any one client.
void* OpenLibrary(const QString& path, QString* error) {
  // An absolute path makes dlopen open this very file instead of searching the library
  // directories. RTLD_NOW makes unresolved functions fail here, with a reason, rather than at a
  // later call.
  void* handle = dlopen(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && error) *error = QString::fromLocal8Bit(dlerror());
  return handle;
}

}  // namespace

bool InvokeByName(IDispatch& object, const QString& name, QVariantList& args, QVariant* result) {
  const DispId id = object.GetIDOfName(name);
  if (id == kDispIdUnknown) return false;
  return object.Invoke(id, InvokeKind::Method, args, result);
}

bool SameId(const QString& a, const QString& b) { return Bare(a) == Bare(b); }

bool RegisterClass(const QString& clsid, const QString& progId, const QString& libraryPath) {
  const QString bare = Bare(clsid);
  if (bare.isEmpty() || progId.trimmed().isEmpty() || libraryPath.isEmpty()) return false;
  const QFileInfo lib(libraryPath);
  if (!lib.isFile()) return false;
  // The class entry is saved first: if that fails, the ProgID is not written, so this call adds no
  // ProgID without a library behind it.
  return settings::SaveSetting(kRegistryTitle, kClsidSection, bare, lib.absoluteFilePath()) &&
         settings::SaveSetting(kRegistryTitle, kProgIdSection, progId.trimmed(), bare);
}

void UnregisterClass(const QString& clsid, const QString& progId) {
  const QString bare = Bare(clsid);
  if (!bare.isEmpty()) settings::DeleteSetting(kRegistryTitle, kClsidSection, bare);
  // ClsidOfProgId answers with braces, so its result goes through Bare before the comparison.
  if (Bare(ClsidOfProgId(progId)) == bare && !progId.trimmed().isEmpty())
    settings::DeleteSetting(kRegistryTitle, kProgIdSection, progId.trimmed());
}

QString ClsidOfProgId(const QString& progId) {
  if (progId.trimmed().isEmpty()) return QString();
  const QString bare = settings::GetSetting(kRegistryTitle, kProgIdSection, progId.trimmed());
  return bare.isEmpty() ? QString() : Braced(Bare(bare));
}

QString LibraryOfClsid(const QString& clsid) {
  const QString bare = Bare(clsid);
  return bare.isEmpty() ? QString() : settings::GetSetting(kRegistryTitle, kClsidSection, bare);
}

std::shared_ptr<IDispatch> CreateObject(const QString& progIdOrClsid, QString* error) {
  const QString name = progIdOrClsid.trimmed();
  // Only a leading brace marks a class id; one given without braces is looked up as a ProgID.
  const QString clsid = name.startsWith(u'{') ? Braced(Bare(name)) : ClsidOfProgId(name);
  if (clsid.isEmpty()) {
    Fail(error, QStringLiteral("Class not registered: ") + name);
    return nullptr;
  }
  const QString path = LibraryOfClsid(clsid);
  if (path.isEmpty()) {
    Fail(error, QStringLiteral("Class not registered: ") + clsid);
    return nullptr;
  }
  void* handle = OpenLibrary(path, error);
  if (!handle) return nullptr;
  auto entry = reinterpret_cast<ComGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (!entry) {
    Fail(error, QStringLiteral("No class entry in ") + path);
    return nullptr;
  }
  IDispatch* object = entry(clsid.toLatin1().constData());
  if (!object) {
    Fail(error, QStringLiteral("The library does not serve ") + clsid);
    return nullptr;
  }
  // The caller's shared_ptr now owns the object, and its deletion runs the destructor in the
  // library, which must still be loaded then.
  return std::shared_ptr<IDispatch>(object);
}

bool RegisterServer(const QString& libraryPath, bool unregister, QString* error) {
  const QFileInfo lib(libraryPath);
  if (!lib.isFile()) return Fail(error, QStringLiteral("No such library: ") + libraryPath);
  QString why;
  // The library's entries return only a number, so the reason for an unwritable registry is
  // obtained here.
  if (!settings::Writable(kRegistryTitle, &why))
    return Fail(error, QStringLiteral("The class registry cannot be written: ") + why);
  void* handle = OpenLibrary(lib.absoluteFilePath(), error);
  if (!handle) return false;
  if (unregister) {
    auto entry = reinterpret_cast<ComUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
    if (!entry) return Fail(error, QStringLiteral("No unregister entry in ") + libraryPath);
    if (entry() != 0) return Fail(error, QStringLiteral("Unregistering failed: ") + libraryPath);
    return true;
  }
  auto entry = reinterpret_cast<ComRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
  if (!entry) return Fail(error, QStringLiteral("No register entry in ") + libraryPath);
  // The path bytes are a temporary that ends with this statement, so the entry must copy whatever
  // it keeps.
  if (entry(lib.absoluteFilePath().toLocal8Bit().constData()) != 0)
    return Fail(error, QStringLiteral("Registering failed: ") + libraryPath);
  return true;
}

}  // namespace com
