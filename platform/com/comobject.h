// The in-process component model the satellites use in place of the
// system's: objects reached late-bound by member name or dispatch id, a class
// registry file that maps programmatic identifiers and class ids to the
// shared library that serves them, creation by loading that library, and
// the entry points a serving library exports.
//
// A client writes
//   std::shared_ptr<com::IDispatch> obj = com::CreateObject("Halvard.commPlcCB", &error);
//   auto* plc = static_cast<_commPlcCB*>(obj->QueryInterface(IID__commPlcCB));
// and calls the interface early-bound, or obj->Invoke(...) late-bound.
//
// One process shares one copy of the platform's services (message box sink,
// settings): a program that creates objects from a library links with
// ENABLE_EXPORTS, so the library's calls reach the program's copy.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>

namespace com {

using DispId = int32_t;
inline constexpr DispId kDispIdUnknown = -1;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// What every object offers: its interfaces by id, and late-bound calls.
class IDispatch {
 public:
  virtual ~IDispatch() = default;
  // The interface of the given id ("{...}", letter case ignored), or nullptr.
  // The pointer lives as long as the object.
  virtual void* QueryInterface(const QString& iid) { return nullptr; }
  // The dispatch id of a member name (letter case ignored), or
  // kDispIdUnknown.
  virtual DispId GetIDOfName(const QString& name) const { return kDispIdUnknown; }
  // Calls a member. Arguments are passed by reference: the member may change
  // them. False for an unknown member or unsuitable arguments.
  virtual bool Invoke(DispId id, InvokeKind kind, QVariantList& args, QVariant* result) = 0;
};

// Late-bound call of a method by name (what a client callback such as
// Advise is called through). False when the object has no such member or the
// call fails.
bool InvokeByName(IDispatch& object, const QString& name, QVariantList& args, QVariant* result = nullptr);

// Two ids compare without braces and letter case.
bool SameId(const QString& a, const QString& b);

// --- Class registry -----------------------------------------------------

// Records a class: CLSID -> absolute library path, ProgID -> CLSID. False
// when the registry could not be written.
bool RegisterClass(const QString& clsid, const QString& progId, const QString& libraryPath);
// Removes both entries (each only when it still points at this class).
void UnregisterClass(const QString& clsid, const QString& progId);
// The CLSID of a ProgID, or empty.
QString ClsidOfProgId(const QString& progId);
// The library that serves a CLSID, or empty.
QString LibraryOfClsid(const QString& clsid);

// Creates an object by ProgID or by CLSID ("{...}"): looks the class up in
// the registry, loads its library and asks its class entry for an object.
// nullptr with a reason in error on failure.
std::shared_ptr<IDispatch> CreateObject(const QString& progIdOrClsid, QString* error = nullptr);

// Loads a serving library and calls its register (or unregister) entry:
// what the registration tool does. False with a reason on failure; a
// registry that cannot be written is said before the library is loaded.
bool RegisterServer(const QString& libraryPath, bool unregister, QString* error = nullptr);

}  // namespace com

// An object handed to a late-bound call (a client's callback receiver).
Q_DECLARE_METATYPE(com::IDispatch*)

// The entry points a serving library exports (C linkage, looked up by name):
//   int DllRegisterServer(const char* libraryPath);  0 on success
//   int DllUnregisterServer(void);                   0 on success
//   com::IDispatch* DllGetClassObject(const char* clsid);  a new object owned
//                                                    by the caller, or null
// A loaded library stays loaded to the end of the program.
extern "C" {
using ComRegisterServerFn = int (*)(const char*);
using ComUnregisterServerFn = int (*)();
using ComGetClassObjectFn = com::IDispatch* (*)(const char*);
}
