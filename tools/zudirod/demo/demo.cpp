/*
 * Runs two status descriptions through their whole life and checks the outcome of each stage.
 * runDemo parses the arguments, then calls stepLoad, runReport and stepUnload with one shared
 * tDemoReport, whose tally of failed checks decides the exit code. runReport owns the descriptions
 * and the stream, so they are gone before stepUnload expects zero allocations. A failed check does
 * not end the run; a failed read skips the steps that dereference the objects read, yet whatever
 * was made is still handed back to its class.
 */
#include "tools/zudirod/demo/demo.h"

#include <algorithm>
#include <cstdio>

#include "kaplo/byte_stream.h"
#include "objects/codegen/veldra/classList.h"
#include "objects/codegen/veldra/ssMain.h"
#include "qel/testing.h"
#include "qel/version.h"
#include "tools/zudirod/demo/demoDescriptions.h"
#include "tools/zudirod/demo/demoReport.h"
#include "tools/zudirod/demo/demoStatusRecord.h"
#include "tools/zudirod/demo/moduleView.h"
#include "tools/zudirod/exitCodes.h"
#include "tools/zudirod/fileBytes.h"
#include "tools/zudirod/standardOutput.h"
#include "tools/zudirod/statusNames.h"
#include "tools/zudirod/valueText.h"
#include "zudirod/iVariantData.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"
#include "zudirod/version.h"

namespace zudirodTool {

const char* const kDemoHelp =
    "Usage: zudirod demo [--out FILE]\n"
    "\n"
    "Walks one typical status report through the component and prints every step:\n"
    "  1  load the module: its phases in the package event log, its classes registered\n"
    "  2  record a conflicting-attributes description, one value of each of the five types\n"
    "  3  record a generic description with f64 values, one element of every data type\n"
    "  4  write both as objects to a byte stream\n"
    "  5  read them back through the registered classes\n"
    "  6  compare them with the descriptions written\n"
    "  7  copy them\n"
    "  8  clone them\n"
    "  9  send a status record with the generic description attached, and read it back\n"
    " 10  destroy the objects the broker made, through their classes\n"
    " 11  unload the module: nothing left registered, nothing left allocated\n"
    "Every step checks what the component promises and says ok or FAILED.\n"
    "\n"
    "The loader loads the module before the tool starts. To unload it, the tool runs the\n"
    "module's entry routine with process detach, as the loader does before it unmaps a\n"
    "library.\n"
    "\n"
    "Options:\n"
    "  --out FILE  save the byte stream of step 4 to FILE (for 'zudirod dump FILE')\n"
    "  -h, --help  print this help\n"
    "\n";

namespace {

using namespace nVELDRA100;
using nKAPLO100::iCloneable;
using nKAPLO100::iExternalizable;
using nKAPLO100::tByteStreamReader;
using nKAPLO100::tByteStreamWriter;
using nKAPLO100::tObject;

// Shown as the total in each step heading. The number before it counts calls of report.step, so a
// new step means raising this total and extending the list in kDemoHelp.
constexpr u32 kStepCount = 11;
const char* const kWho = "zudirod demo";

typedef tConflictingAttributesStatusDescription tConflicting;
typedef tGenericStatusDescriptionWithF64 tGeneric;

std::string versionText(tSSVersion version) {
  // The text is built in a local buffer of the library's size and leaves as a std::string, so
  // nothing refers to the buffer after the return.
  char text[kSSVersionTextSize];
  version.toString(text);
  return text;
}

std::string liveAllocations() { return std::to_string(qelTestLiveAllocations()); }

std::string className(const tObject& object) {
  i32 status = 0;
  return object.getClass(status).getName(status);
}

// Hands a broker-made object back to its class; returns the status of doing so.
i32 destroyThroughClass(tObject* object) {
  i32 status = 0;
  // The object must not be used after this call. The class is looked up through the object itself,
  // so the caller needs no knowledge of its concrete type, but the pointer must not be null.
  object->getClass(status).deleteInstance(object, status);
  return status;
}

// Shows the raw comparison result next to its meaning: 1 becomes "1 (equal)" and 0 stays "0". The
// callers check for exactly 1, so any other nonzero result would print as equal and still fail.
std::string equality(u32 result) { return std::to_string(result) + (result ? " (equal)" : ""); }

void stepLoad(tDemoReport& report) {
  report.step("Load the module");
  report.say(
      "The loader ran the module's entry routine before the tool started; the package "
      "event log holds:");
  // Starts at entry 0 to cover the log from its beginning; stepUnload passes the count logged so
  // far and sees just the entries it caused.
  printEventLogCalls(report, 0);
  report.check(loggedPhases(0) == std::vector<i32>({0, 2}), "phases 0 and 2 logged, in order");
  const i32 count = getModuleLifecycleState().initialisationCount;
  report.check(count == 1, "ssMain built the static state once (initialisation count " +
                               std::to_string(count) + ")");
  const std::vector<std::string> registered = registeredComponentClasses();
  report.say("Classes of the component registered with the broker, newest first:");
  for (const std::string& name : registered) report.say(name, 1);
  const std::vector<std::string> expected(tComponentClasses::kNames,
                                          tComponentClasses::kNames + tComponentClasses::kCount);
  // The registry lists the newest class first, so the names are compared in reverse: classes
  // registered as A, B, C must appear as C, B, A. Comparing whole vectors also catches a class
  // that is absent, registered twice or out of place.
  report.check(
      registered == std::vector<std::string>(expected.rbegin(), expected.rend()),
      "all " + std::to_string(expected.size()) + " classes registered, each once, in order");
  i32 status = 0;
  report.say("Component version " + versionText(getCurrentVersion(status)) +
             ", serving clients back to " + versionText(getOldestCompatibleVersion(status)));
  report.say("Live allocations held by the module: " + liveAllocations());
}

void stepRecordConflicting(tDemoReport& report, tConflicting& conflicting) {
  report.step("Record a conflicting-attributes description");
  report.say("Two attribute settings conflict; the driver lists each attribute with its value:");
  recordConflictingAttributes(conflicting);
  showConflictingAttributes(report, conflicting);
  bool allPresent = true;
  // Scans for a null value object. One null anywhere turns allPresent false for good, so a later
  // good entry cannot hide it.
  for (const tAttributeData& entry : conflicting.getAttributeData()) {
    allPresent = allPresent && entry.second != nullptr;
  }
  report.check(conflicting.getAttributeData().size() == 5 && allPresent,
               "five entries, each value object made by its class");
  report.check(conflicting.isValid() == 1, "the description is valid");
}

void stepRecordGeneric(tDemoReport& report, tGeneric& generic) {
  report.step("Record a generic description with f64 values");
  report.say("Typed values, each under a usage code; tabs in strings become spaces:");
  recordGenericDescription(generic);
  showGenericDescription(report, generic);
  // The expected size is fixed here while the values are recorded in recordGenericDescription, so
  // the two have to change together.
  report.check(generic.getUsageAndDataTypeVector().size() == 12,
               "one control element per recording call, twelve in all");
  report.check(generic.isValid() == 1, "the description is valid");
}

// Writes both descriptions; saves the bytes to `outPath` unless it is empty.
bool stepWrite(tDemoReport& report, tByteStreamWriter& writer, const tConflicting& conflicting,
               const tGeneric& generic, const std::string& outPath) {
  report.step("Write both as objects to a byte stream");
  i32 status = 0;
  writer.writeObject(conflicting, status);
  // The size after the first object is also where the second begins, which gives the byte ranges
  // printed below. The end of each range is one past its last byte.
  const u32 first = writer.size();
  writer.writeObject(generic, status);
  report.say(className(conflicting) + ": bytes 0 to " + std::to_string(first));
  report.say(className(generic) + ": bytes " + std::to_string(first) + " to " +
             std::to_string(writer.size()));
  report.say("Stream size: " + std::to_string(writer.size()) + " bytes");
  report.check(status == 0, "writeObject reported status " + statusWithName(status));
  // Without a path there is nothing to save, and that counts as success.
  if (outPath.empty()) return true;
  std::string error;
  // A failed save is not a failed check: it leaves the report's tally alone and travels back as
  // false, which runDemo turns into kExitIo. The remaining steps still run, because they read the
  // bytes from memory and not from the file.
  if (!writeAllBytes(outPath, writer.data(), writer.size(), error)) {
    report.say("cannot save the stream: " + error);
    std::fprintf(stderr, "%s: cannot write %s\n", kWho, error.c_str());
    return false;
  }
  // The report shows the escaped form, while the file was opened under the path as given.
  const std::string shownPath = escapeText(outPath);
  report.say("Saved to " + shownPath + " (see 'zudirod dump " + shownPath + "')");
  return true;
}

// The objects the broker made from the stream, and the same objects as their classes.
struct tReadBack {
  // The first two pointers are the ones to hand back for destruction. The typed pointers below
  // refer to the same objects and must not be destroyed as well.
  iExternalizable* first = nullptr;
  iExternalizable* second = nullptr;
  tConflicting* conflicting = nullptr;
  tGeneric* generic = nullptr;
};

bool stepRead(tDemoReport& report, const tByteStreamWriter& writer, tReadBack& read) {
  report.step("Read them back");
  tByteStreamReader reader(writer.data(), writer.size());
  i32 status = 0;
  // Objects come back in the order stepWrite wrote them, conflicting attributes first. Swapping
  // the reads would make both casts below ask for the wrong class.
  read.first = reader.readObject(status);
  read.second = reader.readObject(status);
  read.conflicting = objectCast<tConflicting>(read.first);
  read.generic = objectCast<tGeneric>(read.second);
  report.check(status == 0, "readObject reported status " + statusWithName(status));
  // Bytes left over would mean that reading took a different length than writing produced, even if
  // both objects look right.
  report.check(reader.remaining() == 0, "both objects read, the whole stream consumed");
  if (read.first != nullptr) report.say("first:  " + className(*read.first));
  if (read.second != nullptr) report.say("second: " + className(*read.second));
  // This result gates the later steps: runReport compares, copies, clones and sends only if both
  // typed pointers are set.
  return report.check(read.conflicting != nullptr && read.generic != nullptr,
                      "each object made by the class registered under the name in the stream");
}

void stepCompare(tDemoReport& report, const tReadBack& read, const tConflicting& conflicting,
                 const tGeneric& generic) {
  report.step("Compare");
  // Both typed pointers are dereferenced unchecked, here and in the copy and clone steps, so these
  // may run only after stepRead returned true.
  const u32 conflictingEqual = *read.conflicting == conflicting;
  const u32 genericEqual = *read.generic == generic;
  report.check(conflictingEqual == 1,
               "conflicting attributes read back == written: " + equality(conflictingEqual));
  report.check(genericEqual == 1,
               "generic description read back == written: " + equality(genericEqual));
}

void stepCopy(tDemoReport& report, const tReadBack& read) {
  report.step("Copy");
  // The copies are locals built by the copy constructor. They are compared while still untouched
  // and changed only afterwards.
  tConflicting conflictingCopy(*read.conflicting);
  tGeneric genericCopy(*read.generic);
  const u32 conflictingEqual = conflictingCopy == *read.conflicting;
  const u32 genericEqual = genericCopy == *read.generic;
  report.check(conflictingEqual == 1,
               "copy of the conflicting attributes == original: " + equality(conflictingEqual));
  report.check(genericEqual == 1,
               "copy of the generic description == original: " + equality(genericEqual));
  // Attribute 0x1155 and usage 11 lie just past the ones recorded (0x1150 to 0x1154, usages 1 to
  // 10), so each copy gains something its original lacks.
  conflictingCopy.set(0x1155, static_cast<i32>(1));
  genericCopy.set(static_cast<tUsageType>(11), static_cast<i32>(1));
  // If a copy shared its storage with the original, the added value would show up in both and they
  // would still compare equal.
  report.check(!(conflictingCopy == *read.conflicting) && !(genericCopy == *read.generic),
               "after one more value each copy differs: the copies share nothing with the "
               "originals");
  report.say("The copies go at the end of this step");
}

// Returns the clones' iCloneable parts, for the destroy step.
std::vector<tObject*> stepClone(tDemoReport& report, const tReadBack& read) {
  report.step("Clone");
  i32 status = 0;
  // clone returns the iCloneable part of the new object. The cast to the concrete class serves the
  // comparison, and the iCloneable pointer is kept for the release.
  iCloneable* conflictingClone = read.conflicting->clone(status);
  iCloneable* genericClone = read.generic->clone(status);
  const tConflicting* conflicting = objectCast<tConflicting>(conflictingClone);
  const tGeneric* generic = objectCast<tGeneric>(genericClone);
  report.check(status == 0 && conflicting != nullptr && generic != nullptr,
               "clone made a new object of each class (status " + statusWithName(status) + ")");
  if (conflicting != nullptr) {
    const u32 equal = *conflicting == *read.conflicting;
    report.check(equal == 1, "clone of the conflicting attributes == original: " + equality(equal));
  }
  if (generic != nullptr) {
    const u32 equal = *generic == *read.generic;
    report.check(equal == 1, "clone of the generic description == original: " + equality(equal));
  }
  std::vector<tObject*> clones;
  // Null clones are left out, since destroyThroughClass dereferences each pointer it gets. A clone
  // whose cast failed is still included, because it was allocated all the same.
  if (conflictingClone != nullptr) clones.push_back(conflictingClone);
  if (genericClone != nullptr) clones.push_back(genericClone);
  return clones;
}

// Hands every object the broker made back to its class; `live` is the count of allocations
// from before the broker made them.
void stepDestroy(tDemoReport& report, const std::vector<tObject*>& objects, i32 live) {
  report.step("Destroy");
  report.say("Live allocations before: " + liveAllocations());
  i32 status = 0;
  // The statuses are merged over the whole loop, so a failure on one object neither stops the
  // others from being released nor gets lost.
  for (tObject* object : objects) nKAPLO100::mergeStatus(status, destroyThroughClass(object));
  report.say(
      "The objects read and the clones went back to their classes (getClass, then "
      "deleteInstance), their value objects with them");
  report.say("Live allocations after: " + liveAllocations());
  // The count has to return to exactly the earlier figure. If it was 40 before reading, 41 would
  // mean something was kept and 39 that something older was released.
  report.check(status == 0 && qelTestLiveAllocations() == live,
               "every allocation they held is released");
  report.say("The descriptions recorded and the stream go at the end of their scope");
}

void stepUnload(tDemoReport& report) {
  report.step("Unload the module");
  // Taken before the unload, so that the phases checked below are the new ones and not those from
  // loading.
  const u32 logged = eventLogCallCount();
  // The unload happens inside this argument; dropping the check would drop the unload too, and the
  // checks after it would fail.
  report.check(unloadModule(), "entry routine with process detach returned true");
  printEventLogCalls(report, logged);
  report.check(loggedPhases(logged) == std::vector<i32>({3, 1}), "phases 3 and 1 logged, in order");
  const i32 count = getModuleLifecycleState().initialisationCount;
  report.check(count == 0,
               "static state torn down (initialisation count " + std::to_string(count) + ")");
  const std::vector<std::string> left = registeredComponentClasses();
  for (const std::string& name : left) report.say("still registered: " + name, 1);
  report.check(left.empty(), "no class of the component left registered");
  report.say("Live allocations: " + liveAllocations());
  // Zero is reachable only because runReport has returned and its descriptions, stream and objects
  // are gone. An object that outlives runReport and holds an allocation would fail here.
  report.check(qelTestLiveAllocations() == 0, "nothing left allocated");
}

// Steps 2 to 10, whose descriptions and stream live until the module is unloaded.
bool runReport(tDemoReport& report, const std::string& outPath) {
  // These locals are destroyed when the function returns, which is before runDemo calls
  // stepUnload. Moving them up into runDemo would keep their allocations alive during the unload.
  tConflicting conflicting;
  tGeneric generic;
  stepRecordConflicting(report, conflicting);
  stepRecordGeneric(report, generic);
  tByteStreamWriter writer;
  const bool saved = stepWrite(report, writer, conflicting, generic, outPath);

  // Counted after recording and writing but before reading, so the descriptions and the stream are
  // part of the baseline and stepDestroy measures just the objects made from here on.
  const i32 live = qelTestLiveAllocations();
  tReadBack read;
  std::vector<tObject*> made;
  if (stepRead(report, writer, read)) {
    stepCompare(report, read, conflicting, generic);
    stepCopy(report, read);
    made = stepClone(report, read);
    stepSendStatusRecord(report, *read.generic);
  } else {
    report.say("Nothing to compare, copy, clone or send");
  }
  // Outside the branch on purpose of ownership: if one object was read and the other was not, the
  // one that exists still goes back to its class.
  if (read.first != nullptr) made.push_back(read.first);
  if (read.second != nullptr) made.push_back(read.second);
  stepDestroy(report, made, live);
  return saved;
}

}  // namespace

int runDemo(const std::vector<std::string>& arguments) {
  std::string outPath;
  // Arguments are taken from left to right. Help returns at once without looking at the rest, and
  // a repeated --out overrides the earlier one.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "-h" || arguments[i] == "--help") return printHelp(kWho, kDemoHelp);
    if (arguments[i] == "--out" && i + 1 < arguments.size()) {
      // Takes the next argument whatever it looks like, so "--out -h" saves to a file named "-h".
      // The increment keeps the loop from reading the name as an option.
      outPath = arguments[++i];
    } else {
      // Reached by an unknown argument, or by --out as the last one with no name after it. Nothing
      // has been printed to standard output at this point.
      const std::string message = arguments[i] == "--out"
                                      ? "--out needs a file name"
                                      : "unknown argument '" + escapeText(arguments[i]) + "'";
      std::fprintf(stderr, "%s: %s\nTry 'zudirod demo --help'.\n", kWho, message.c_str());
      return kExitUsage;
    }
  }

  tFileOutput out(stdout, "standard output");
  tDemoReport report(kStepCount, out);
  stepLoad(report);
  // The save result is held back until the module is unloaded, so stepUnload runs whether or not
  // the file was written.
  const bool saved = runReport(report, outPath);
  stepUnload(report);

  // Failed checks come before a failed save: if both happen, the exit code is kExitStepFailed. The
  // save error has already gone to standard error in stepWrite.
  if (!report.allPassed()) {
    const std::string failed = std::to_string(report.failures()) + " check(s) FAILED";
    report.conclude("demo: " + failed);
    std::fprintf(stderr, "%s: %s, the first in %s\n", kWho, failed.c_str(),
                 report.firstFailure().c_str());
    return finishOutput(out, kWho, kExitStepFailed);
  }
  if (!saved) {
    report.conclude("demo: the stream could not be saved");
    return finishOutput(out, kWho, kExitIo);
  }
  report.conclude("demo: every step came out as expected");
  return finishOutput(out, kWho, kExitOk);
}

}  // namespace zudirodTool
