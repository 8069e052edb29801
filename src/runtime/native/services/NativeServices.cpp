/*
 * Assembles the set of services a player runs with, choosing each implementation from the options:
 * real devices, dialogs and network for a windowed run, silent, folder-based or offline ones for a
 * headless run. Creation fills one Services value through the choose helpers in turn. A missing
 * sound device doesn't stop it: the reason goes to a list shared by the whole process, which
 * notes() exposes.
 */
#include "runtime/native/services/NativeServices.h"

#include "runtime/native/net/CurlHttpClient.h"
#include "runtime/native/net/SpawnUrlOpener.h"
#include "runtime/native/output/ChooserSaveDialog.h"
#include "runtime/native/output/BackgroundSaveDialog.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/PdfPrinter.h"
#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/native/output/UserDirectories.h"
#include "runtime/native/process/ChildProcess.h"
#include "runtime/native/services/FilePreferenceStore.h"
#include "runtime/native/sound/SdlAudioDevice.h"
#include "runtime/net/OfflineHttpClient.h"
#include "runtime/net/UrlLogOpener.h"
#include "runtime/platform/Console.h"

namespace runtime::native::services {

namespace {

std::vector<std::string>& noteList() {
  static std::vector<std::string> list;
  return list;
}

void chooseSound(runtime::services::Services& s, const NativeServiceOptions& o) {
  using runtime::sound::Mixer;
  // Sound falls through to the virtual clock in three cases: headless, audio turned off, or a
  // device that fails to open. The mixer is made before the device because the device is opened on
  // it.
  if (!o.headless && o.audio) {
    auto mixer = std::make_shared<Mixer>(Mixer::Clocking::Device);
    auto device = sound::SdlAudioDevice::open(mixer);
    if (device) {
      s.mixer = mixer;
      // The device is stored with the services so that it stays open as long as they hold it.
      s.resources.push_back(std::shared_ptr<sound::SdlAudioDevice>(std::move(*device)));
      return;
    }
    noteList().push_back("no sound device (" + device.reason() + "): sounds run silently");
  }
  s.mixer = std::make_shared<Mixer>(Mixer::Clocking::Virtual);
}

void chooseOutput(runtime::services::Services& s, const NativeServiceOptions& o) {
  s.jpeg = std::make_shared<output::TurboJpegEncoder>();
  std::string folder = o.saveDir.empty() ? output::UserDirectories::pictures() : o.saveDir;
  auto folderDialog = std::make_shared<output::FolderSaveDialog>(folder);
  // The chooser needs a windowed run, no fixed save folder and an available program; if one is
  // lacking, saves go to the folder without asking.
  if (!o.headless && o.saveDir.empty() && output::ChooserSaveDialog::available())
    s.saveDialog = std::make_shared<output::ChooserSaveDialog>("zenity", folder);
  else
    s.saveDialog = std::make_shared<output::BackgroundSaveDialog>(folderDialog);
  std::vector<std::string> spooler;
  // The spooler command stays empty when headless or when `lp` isn't found. The printer also gets
  // the folder dialog, whichever dialog was chosen for saving.
  if (!o.headless && process::ChildProcess::exists("lp")) spooler = {"lp", "-t", "dressup"};
  s.printer = std::make_shared<output::PdfPrinter>(spooler, folderDialog);
}

// The order of the tests matters: a given browser command wins over headless, which wins over the
// default opener.
void chooseNetwork(runtime::services::Services& s, const NativeServiceOptions& o) {
  // A browser command given is honoured headless too, so that a failing opening can be played.
  if (!o.browser.empty()) s.urlOpener = std::make_shared<net::SpawnUrlOpener>(net::SpawnUrlOpener::splitCommand(o.browser));
  else if (o.headless) s.urlOpener = std::make_shared<runtime::net::UrlLogOpener>(o.urlLog);
  else s.urlOpener = std::make_shared<net::SpawnUrlOpener>();
  if (o.headless && !o.headlessNetwork) s.http = std::make_shared<runtime::net::OfflineHttpClient>();
  else s.http = std::make_shared<net::CurlHttpClient>();
  s.adverts = std::make_shared<runtime::net::AdvertClient>(o.hostUrl);
  // Shares the HTTP client chosen just above, so s.http must be set first; in an offline run
  // analytics gets the offline client as well.
  s.analytics = std::make_shared<runtime::net::AnalyticsClient>(s.http, o.analyticsCollector);
}

std::shared_ptr<runtime::services::PreferenceStore> preferencesIn(const std::string& folder) {
  // A refused folder isn't fatal: the reason is printed and a store in memory takes its place.
  Result<std::string> path = FilePreferenceStore::confinedPath(folder);
  if (path) return std::make_shared<FilePreferenceStore>(*path);
  runtime::Console::print("[Preferences] PREFERENCES_FOLDER: " + path.reason() + ": the preferences last for this run");
  return std::make_shared<runtime::services::MemoryPreferenceStore>();
}

}  // namespace

runtime::services::Services NativeServices::create(const NativeServiceOptions& options) {
  // Notes describe the latest creation only; a reference got earlier from notes() sees the list
  // emptied and refilled.
  noteList().clear();
  runtime::services::Services s;
  s.tweens = std::make_shared<runtime::tween::Tweener>(options.frameRate);
  chooseSound(s, options);
  chooseOutput(s, options);
  chooseNetwork(s, options);
  s.preferences = preferencesIn(options.preferencesFolder);
  return s;
}

const std::vector<std::string>& NativeServices::notes() { return noteList(); }

}  // namespace runtime::native::services
