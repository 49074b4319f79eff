#pragma once
// The battle's object pools, one dictionary a kind of key. Pools live in the scene that was
// active when they were made; ClearManager forgets them at each scene change and at a reboot.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/csingleton_mono.h"
#include "app/pool/obj_list_pool.h"
#include "engine/assets/pack.h"

namespace tavoril {

namespace TBL {
struct BUFFDATA;
}

class ObjectPoolManager final : public CSingletonMono<ObjectPoolManager> {
 public:
  template <typename Key>
  using PoolDic = std::unordered_map<Key, engine::Handle<ObjListPool>>;

  PoolDic<int32_t> DicCharacterPool;         // card id / 1000
  PoolDic<std::string> DicMonsterPool;       // template path
  PoolDic<std::string> DicEffectPool;        // template name
  PoolDic<int32_t> DicBuffEffectPool;        // BUFFDATA::ApplyEffectID
  PoolDic<int32_t> DicTrapPool;              // TRAPCOMMONDATA id

  // A new pool object at the scene root, initialised from the template.
  ObjListPool* CreatePool(const std::shared_ptr<engine::assets::Asset>& prefab, bool PreLoad);

  // Each makes the pool of its key, or, on an existing pool and without PreLoad, adds an instance.
  void AddCharacterPool(int32_t index, bool PreLoad);
  void AddMonsterPool(const std::string& path, bool PreLoad);
  void AddEffectPool(const std::shared_ptr<engine::assets::Asset>& prefab, bool PreLoad);
  // One more instance in the effect pool of that name, if there is one.
  void AddEffectPool(const std::string& name);
  // True only when a pool was made.
  bool AddBuffEffectPool(const TBL::BUFFDATA* data);
  void AddTrapPool(int32_t TrapTableCommonID, bool PreLoad);

  // The takes answer null when the pool cannot be made or the instance lacks the component.
  // The battle names the component its characters and buff effects carry: Character has a
  // CharacterGradeID, which the take sets (the card id, or 1 for a monster).
  template <typename Character>
  Character* GetCharacterObj(int32_t index) {
    Character* character = TakeAs<Character>(TakeCharacter(index));
    if (character) character->CharacterGradeID = index;
    return character;
  }
  template <typename Character>
  Character* GetMonsterObj(const std::string& path) {
    Character* character = TakeAs<Character>(TakeMonster(path));
    if (character) character->CharacterGradeID = 1;
    return character;
  }
  ManagedPrefab* GetEffectObj(const std::string& name, float t);
  // Effect has StopAllRoutines, which the take calls: a pooled effect starts with no routine.
  template <typename Effect>
  Effect* GetBuffEffectObj(const TBL::BUFFDATA* data) {
    Effect* effect = TakeAs<Effect>(TakeBuffEffect(data));
    if (effect) effect->StopAllRoutines();
    return effect;
  }
  ManagedPrefab* GetTrap(int32_t TrapTableCommonID, float t);

  void PreLoadEnd() { ObjectAllReturn(); }
  void ObjectAllReturn();
  void ClearManager();

  // The part of a template path after its last "/", without its file extension.
  static std::string TemplateName(const engine::assets::Asset& prefab);

 private:
  // An instance of the pool, made when missing; null when it cannot be made.
  ManagedPrefab* TakeCharacter(int32_t index);
  ManagedPrefab* TakeMonster(const std::string& path);
  ManagedPrefab* TakeBuffEffect(const TBL::BUFFDATA* data);
  // An instance handed out without the component the caller needs would never come back.
  template <typename T>
  static T* TakeAs(ManagedPrefab* managed) {
    if (!managed) return nullptr;
    T* wanted = managed->GetObject().template GetComponent<T>();
    if (!wanted) managed->ReturnObj();
    return wanted;
  }
  template <typename Key>
  // The pool made, or null when one existed or no template was found.
  ObjListPool* AddPool(PoolDic<Key>& dic, const Key& key, bool PreLoad, auto&& findPrefab);
};

}  // namespace tavoril
