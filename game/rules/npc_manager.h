// The soldiers on the field: creates them at their entry places, checks the field every 0.3 s (soldiers
// leaving past the edge, soldiers in reach of the warrior, the empty field after a general), books the gold
// and integral of the fallen in batches 0.1 s after the last fall, and freezes and releases the whole field.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "game/data/singleton.h"
#include "game/rules/npc.h"

class NPCManager : public Singleton<NPCManager> {
  public:
    // Soldiers are removed once past this x in their walking direction.
    static constexpr float kLeaveX = 720;
    // Where a soldier leaves the field in its walking direction: kLeaveX, except that a general escapes as
    // soon as its whole body has passed the visible edge of the window, since from there on it can be
    // neither seen nor struck.
    static float leaveX(const NPC& npc);

    // Empties both lists and clears the stop flag.
    bool init();

    // Starts and stops the 0.3-second field check.
    void startUpdate();
    void stopUpdate();
    // The field check.
    void updateNpcInfo();

    // One soldier of the random stream (or the general) in a random lane of the first column. Ordinary
    // soldiers are dropped while the field is stopped.
    void createRandomNpc(int id, bool general);
    // One column member at grid place index; dropped while the field is stopped.
    void createTroopsNPC(int id, int index, RoleDirection direction, int speed, TroopsType group);
    // A soldier fell: anger, coins, general and task bookkeeping, and the booking 0.1 s later.
    void removeNPC(NPC* npc);
    // Credits the gold and integral of everyone fallen since the last booking.
    void removeNpcHandler();
    const std::vector<NPCPtr>& getAllNpc() const { return allNpc_; }
    // Empties the list without touching the nodes (the scene is being torn down).
    void removeAllNpc();
    // Takes every soldier, fallen ones included, off the field at once and drops their pending booking, so
    // that none of them acts or pays any more (the tutorial's practice soldiers at its end).
    void clearField();

    // Freezes every soldier; releases after seconds (0: until allNpcStopComplete).
    void keepAllNpcStop(int seconds);
    void allNpcStopComplete();
    // The release: every soldier not dying walks again, and the forced-hit window ends.
    void stopHandler();
    void setStop(bool stop) { stopped_ = stop; }
    bool getStop() const { return stopped_; }

    // A paused fight holds the field: every soldier stands, a pending release is cancelled, and soldiers
    // that enter meanwhile stand too. When the hold ends the field is released, unless an open-ended
    // freeze (the tutorial's) was there before or was taken meanwhile: that one stays its owner's to
    // release. A timed freeze (the freezing skill's) thus ends with the hold, and a release asked for
    // during the hold waits for its end.
    void holdForPause();
    void endPauseHold();
    bool isHeldForPause() const { return pauseHold_; }

    // The tutorial's two scripted waves.
    void createGuideNpc_1();
    void createGuideNpc_2();

    // The entry place of grid index (column index / 5, lane index % 5) for a walking direction.
    static engine::Vec2 getNPCPosition(int index, RoleDirection direction);

  private:
    friend class Singleton<NPCManager>;
    NPCManager() = default;
    // Places a new soldier at its grid place, lists it and hands it to the fight scene.
    void addNpc(const NPCPtr& npc, int index);
    // One tutorial soldier: faces left, speed 80, ordinary.
    void createGuideNpc(int id, int index);
    // The step-dependent tutorial work of the field check.
    void updateGuide();

    std::vector<NPCPtr> allNpc_;
    bool stopped_ = false;
    bool pauseHold_ = false;
    // Whether the field is released when the pause's hold ends.
    bool pauseReleases_ = false;
    std::vector<NPCPtr> fallen_;
    // Booked soldiers still playing their fall on stage.
    std::vector<std::weak_ptr<NPC>> falling_;
};
