// Typed access to "DailyTasks.xml", the pool of timed tasks. The table is fetched through
// BaseDataManager on each call; only the battlefields already reported as taskless are kept here.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/data/data_table.h"
#include "game/data/singleton.h"

class TaskRule : public Singleton<TaskRule> {
  public:
    bool init() { return true; }

    const DataRecord& getTaskDic(int id);
    const std::string& getTaskAttribute(int id, const std::string& name);

    // Task ids whose "scenesId" is sceneId, in table order.
    std::vector<int> getTaskVector(int sceneId);
    // One of them with equal chance; 0 (logged once per battlefield) when the battlefield has none.
    int getRandomTaskId(int sceneId);

    int getTaskSceneId(int id);
    int getTaskType(int id);
    std::vector<int> getTaskCondition(int id);  // [soldier id, count]
    int getTaskTime(int id);
    int getTaskReward(int id);  // second element of "reward"

  private:
    friend class Singleton<TaskRule>;
    TaskRule() = default;

    std::set<int> tasklessReported_;
};
