// The first game code of a run, before the first scene: the saved game is
// loaded (or created) and the object that saves it at the app's exits is made.
// The app calls it once, after the game content is registered.
#pragma once

class GameBoot {
  public:
    static void Init();
};
