/*
 * Turns a description into a simulated desktop: displays and system settings first, then
 * applications with their windows, then activation, installed applications and served documents.
 * Windows need the process id that addApplication returns, so an application is added before its
 * windows.
 */
#include "app/DesktopSetup.h"

#include "platform/sim/Desktop.h"

namespace quillane {

std::unique_ptr<sim::Desktop> buildDesktop(const DesktopDescription& d) {
    auto desk = std::make_unique<sim::Desktop>();
    for (const auto& display : d.displays) desk->addDisplay(display);
    desk->setDock(d.dock);
    desk->setSeparateSpaces(d.separateSpaces);
    desk->setOSVersion(d.os);
    // The desktop's own application, when there is one, keeps its spec except for the bundle
    // identifier.
    if (const sim::Application* self = desk->application(desk->ownPid())) {
        sim::AppSpec own = *self;
        own.bundleIdentifier = d.bundleIdentifier;
        desk->setOwnApplication(own);
    }
    desk->setBundleVersion(d.bundleVersion, d.bundleBuild);
    desk->setAccessibilityTrusted(d.accessibility);
    desk->setScreenRecordingGranted(d.screenRecording);
    std::optional<sim::Pid> front;
    for (const auto& app : d.apps) {
        const sim::Pid pid = desk->addApplication(app.spec);
        for (const auto& w : app.windows) desk->addWindow(pid, w);
        // With no frontmost name the first application wins; with a name, the last one that bears
        // it.
        if (app.spec.name == d.frontmost || (d.frontmost.empty() && !front)) front = pid;
    }
    if (front) desk->activate(*front);
    for (const auto& app : d.installed) desk->installApplication(app);
    desk->setNetworkOnline(d.networkOnline);
    for (const auto& doc : d.documents) {
        sim::Desktop::ServedDocument served;
        served.body.assign(doc.text.begin(), doc.text.end());
        served.delay = doc.delay;
        served.fails = doc.fails;
        desk->serveURL(doc.url, served);
    }
    return desk;
}

void installDesktop(const DesktopDescription& d) { sim::Desktop::install(buildDesktop(d)); }

} // namespace quillane
