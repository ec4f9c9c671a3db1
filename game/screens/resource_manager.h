// The images a fight needs, so the loading screen can decode them ahead of it: the sheets of a soldier's die,
// walk and hurt animations (and its skill's hit effect), and those of the warrior's five strikes, run, skill,
// skill effect and stand (and its skill's hit effect), and the rest a fight on a battlefield can show.
#pragma once

#include <string>
#include <vector>

#include "game/data/singleton.h"

class ResourceManager : public Singleton<ResourceManager> {
  public:
    bool init() { return true; }

    // Three sheet images under the soldier's model folder, plus its skill's hit sheet when it has a skill.
    std::vector<std::string> getNpcResourceImg(int soldierId);
    // Nine sheet images under the warrior's model folder, then its skill's hit sheet: always ten.
    std::vector<std::string> getRoleResourceImg(int roleId);
    // Every other image a fight on the battlefield with the warrior can open: the warrior's hurt and strike
    // effect sheets, the HUD's, the joystick's and the fonts' pages, shadows and effects, the pop-ups, the
    // task panel, the general's notice and lottery, the tutorial's sheets, the soldiers' standing and
    // attacking sheets, the generals' avatars and the battlefields' mini maps.
    std::vector<std::string> getFightResourceImg(int sceneId, int roleId);

  private:
    // The hit-effect sheet of a skill: its model folder followed by "<id>_skill_hit.png".
    static std::string skillHitImage(int skillId);
};
