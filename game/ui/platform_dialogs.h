// Connects the platform services' screen hooks to the front-end: the yes/no question to MessageBoxFacade
// (confirm runs the service's action, cancel only closes the box) and the exit action to
// NoticeBoxFacade::exitGame. Installed once at launch.
#pragma once

class PlatformDialogs {
  public:
    // Installs the two hooks on PlatformUi.
    static void install();
};
