/*
 * Keeps a dictionary of pools for each kind of object and routes takes to the pool under the
 * matching key. Character, monster, trap and buff effect takes build a missing pool on the spot,
 * whereas an effect pool has to be added with its template first. After adding, a take looks the
 * key up again, because a template that does not load leaves no pool, and the take then returns
 * null.
 */
#include "app/pool/object_pool_manager.h"

#include "app/assets/asset_path_data.h"
#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"

namespace tavoril {

using engine::assets::Asset;

namespace {

// A pool whose object went with its scene reads as no pool.
template <typename Key>
ObjListPool* FindPool(ObjectPoolManager::PoolDic<Key>& dic, const Key& key) {
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second.get();
}

std::shared_ptr<Asset> LoadTemplate(const std::string& path) {
  if (path.empty()) return nullptr;
  return ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None);
}

}  // namespace

// A path such as "fx/Hit.prefab" gives "Hit" when ".prefab" is among the template extensions. A
// name that consists of nothing but the extension is kept whole, so stripping never leaves an
// empty key.
std::string ObjectPoolManager::TemplateName(const Asset& prefab) {
  const auto slash = prefab.path.rfind('/');
  std::string name = slash == std::string::npos ? prefab.path : prefab.path.substr(slash + 1);
  // A pack's entry is named with its file's extension; the pools go by the bare name that clips
  // and records use.
  for (std::string_view ext : ExtensionsOf(AssetKind::Template))
    if (name.size() > ext.size() && name.ends_with(ext)) return name.substr(0, name.size() - ext.size());
  return name;
}

ObjListPool* ObjectPoolManager::CreatePool(const std::shared_ptr<Asset>& prefab, bool PreLoad) {
  auto* object = engine::Object::Create(prefab ? TemplateName(*prefab) : "Pool");
  auto* pool = object->AddComponent<ObjListPool>();
  pool->InitList(prefab, PreLoad);
  return pool;
}

// Returns the pool only when this call made it. For a key that already has one, a call without
// PreLoad adds one more inactive instance and a call with PreLoad changes nothing; both return
// null. findPrefab runs only when a pool is needed, so repeated adds load no template.
template <typename Key>
ObjListPool* ObjectPoolManager::AddPool(PoolDic<Key>& dic, const Key& key, bool PreLoad, auto&& findPrefab) {
  if (ObjListPool* pool = FindPool(dic, key)) {
    if (!PreLoad) pool->AddObj();
    return nullptr;
  }
  std::shared_ptr<Asset> prefab = findPrefab();
  if (!prefab) return nullptr;
  ObjListPool* pool = CreatePool(prefab, PreLoad);
  // Also overwrites the stale handle of a pool that went with its scene.
  dic[key] = engine::HandleOf(pool);
  return pool;
}

// Cards whose ids share the same thousands share a pool: 12001 and 12002 both give key 12. The
// template comes from the row of whichever card is added first.
void ObjectPoolManager::AddCharacterPool(int32_t index, bool PreLoad) {
  const int32_t key = index / 1000;
  ObjListPool* made = AddPool(DicCharacterPool, key, PreLoad, [&]() -> std::shared_ptr<Asset> {
    auto row = TBL::CHARACTERCOMMONDATA_TABLE::FindById(index);
    auto prefab = row ? LoadTemplate(row->PrefabPath) : nullptr;
    if (!prefab) engine::log::Warn("no character template for card {}: pool skipped", index);
    return prefab;
  });
  // Null for an existing pool, so only a new one is renamed from its template's name to the key.
  if (made) made->GetObject().SetName(std::to_string(key));
}

void ObjectPoolManager::AddMonsterPool(const std::string& path, bool PreLoad) {
  AddPool(DicMonsterPool, path, PreLoad, [&] {
    auto prefab = LoadTemplate(path);
    if (!prefab) engine::log::Warn("no monster template {}: pool skipped", path);
    return prefab;
  });
}

// Keyed by the bare template name, the same text GetEffectObj has to be given.
void ObjectPoolManager::AddEffectPool(const std::shared_ptr<Asset>& prefab, bool PreLoad) {
  if (!prefab) return;
  AddPool(DicEffectPool, TemplateName(*prefab), PreLoad, [&] { return prefab; });
}

// A name alone supplies no template, so this only grows a pool that already exists.
void ObjectPoolManager::AddEffectPool(const std::string& name) {
  if (ObjListPool* pool = FindPool(DicEffectPool, name)) pool->AddObj();
}

// True only when a new pool was made; growing an existing one returns false, just as a missing
// template does. ApplyEffectID 0 stands for no effect.
bool ObjectPoolManager::AddBuffEffectPool(const TBL::BUFFDATA* data) {
  if (!data || data->ApplyEffectID == 0) return false;
  const int32_t key = data->ApplyEffectID;
  if (ObjListPool* pool = FindPool(DicBuffEffectPool, key)) {
    pool->AddObj();
    return false;
  }
  auto row = TBL::BUFF_EFFECT_PREFAB_TABLE::FindById(key);
  auto prefab = row ? LoadTemplate(row->BuffPrefabPath) : nullptr;
  if (!prefab) {
    engine::log::Warn("no buff effect template for {}: pool skipped", key);
    return false;
  }
  // Made without preload, the pool starts with one inactive instance, which the first take uses
  // without growing.
  DicBuffEffectPool[key] = engine::HandleOf(CreatePool(prefab, false));
  return true;
}

void ObjectPoolManager::AddTrapPool(int32_t TrapTableCommonID, bool PreLoad) {
  AddPool(DicTrapPool, TrapTableCommonID, PreLoad, [&]() -> std::shared_ptr<Asset> {
    auto row = TBL::TRAPCOMMONDATA_TABLE::FindById(TrapTableCommonID);
    auto prefab = row ? LoadTemplate(row->TrapPrefab) : nullptr;
    if (!prefab) engine::log::Warn("no trap template for {}: pool skipped", TrapTableCommonID);
    return prefab;
  });
}

ManagedPrefab* ObjectPoolManager::TakeCharacter(int32_t index) {
  if (!FindPool(DicCharacterPool, index / 1000)) AddCharacterPool(index, false);
  ObjListPool* pool = FindPool(DicCharacterPool, index / 1000);
  return pool ? pool->GetObj(0) : nullptr;
}

ManagedPrefab* ObjectPoolManager::TakeMonster(const std::string& path) {
  if (!FindPool(DicMonsterPool, path)) AddMonsterPool(path, false);
  ObjListPool* pool = FindPool(DicMonsterPool, path);
  return pool ? pool->GetObj(0) : nullptr;
}

ManagedPrefab* ObjectPoolManager::GetEffectObj(const std::string& name, float) {
  if (!FindPool(DicEffectPool, name)) AddEffectPool(name);
  ObjListPool* pool = FindPool(DicEffectPool, name);
  return pool ? pool->GetObj(0) : nullptr;
}

ManagedPrefab* ObjectPoolManager::TakeBuffEffect(const TBL::BUFFDATA* data) {
  if (!data || data->ApplyEffectID == 0) return nullptr;
  const int32_t key = data->ApplyEffectID;
  // The pool was just found absent, so false here can only mean that no template was loaded.
  if (!FindPool(DicBuffEffectPool, key) && !AddBuffEffectPool(data)) return nullptr;
  ObjListPool* pool = FindPool(DicBuffEffectPool, key);
  return pool ? pool->GetObj(0) : nullptr;
}

ManagedPrefab* ObjectPoolManager::GetTrap(int32_t TrapTableCommonID, float) {
  if (!FindPool(DicTrapPool, TrapTableCommonID)) AddTrapPool(TrapTableCommonID, false);
  ObjListPool* pool = FindPool(DicTrapPool, TrapTableCommonID);
  return pool ? pool->GetObj(0) : nullptr;
}

// Instances still in use are taken back as well, so holders must not go on using theirs. Reset
// leaves PoolGeneration as it is, so that number does not reveal this return.
void ObjectPoolManager::ObjectAllReturn() {
  auto resetAll = [](auto& dic) {
    for (auto& [key, pool] : dic)
      if (ObjListPool* live = pool.get()) live->Reset();
  };
  resetAll(DicCharacterPool);
  resetAll(DicBuffEffectPool);
  resetAll(DicEffectPool);
  resetAll(DicMonsterPool);
  resetAll(DicTrapPool);
}

// Only forgets the pools: no instance is reset or handed back here. Effect pools must be added
// again with their templates before GetEffectObj finds them.
void ObjectPoolManager::ClearManager() {
  DicCharacterPool.clear();
  DicMonsterPool.clear();
  DicEffectPool.clear();
  DicBuffEffectPool.clear();
  DicTrapPool.clear();
}

}  // namespace tavoril
