/*
 * Checks where a material's values come from and how a renderer's property block overrides them. A
 * lookup takes the material's own value first, then its shader's default, then a fixed fallback.
 * Shaders are found by name through static calls, yet belong to the current world, so each test
 * builds a world before it touches them.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/test_world.h"

namespace engine::render {
namespace {

TEST(Material, ValuesComeFromTheMaterialThenItsShaderThenZero) {
  TestWorld world;
  EXPECT_EQ(Shader::Find("Toon/Lit"), nullptr);
  auto shader = Shader::Register("Toon/Lit", {{"_Emission", 0.2f}});
  EXPECT_EQ(Shader::Find("Toon/Lit"), shader);

  Material material(shader, "Body");
  EXPECT_TRUE(material.HasProperty("_Emission"));
  // A missing property also reads as 0, so only HasProperty tells it from one set to 0.
  EXPECT_FALSE(material.HasProperty("_Flash"));
  EXPECT_FLOAT_EQ(material.GetFloat("_Emission"), 0.2f);
  EXPECT_FLOAT_EQ(material.GetFloat("_Flash"), 0);
  material.SetFloat("_Emission", 1.2f);
  material.SetFloat("_Flash", 1);
  EXPECT_FLOAT_EQ(material.GetFloat("_Emission"), 1.2f);
  EXPECT_TRUE(material.HasProperty("_Flash"));

  // Neither the material nor its shader names this colour, and the fallback for colours is white,
  // not zero.
  EXPECT_EQ(material.GetColor("_Color"), Color::White());
  material.SetColor("_Color", Color::Black());
  EXPECT_EQ(material.GetColor("_Color"), Color::Black());
  EXPECT_EQ(material.GetTexture("_MainTex"), "");
  material.SetTexture("_MainTex", "Body_D");
  EXPECT_EQ(material.GetTexture("_MainTex"), "Body_D");

  // A swapped shader changes the defaults, not what was set.
  material.SetShader(Shader::Register("Toon/Dissolve", {{"_Emission", 0}, {"_Cutoff", 0.5f}}));
  EXPECT_FLOAT_EQ(material.GetFloat("_Cutoff"), 0.5f);
  // The new shader's default of 0 does not replace the 1.2 set on the material itself.
  EXPECT_FLOAT_EQ(material.GetFloat("_Emission"), 1.2f);
}

TEST(Material, ShadersAreKnownOnlyInTheWorldThatRegisteredThem) {
  {
    TestWorld world;
    Shader::Register("Toon/Lit");
  }
  // The first world is gone before this one is built, and its shaders went with it.
  TestWorld next;
  EXPECT_EQ(Shader::Find("Toon/Lit"), nullptr);
}

TEST(Material, APropertyBlockStandsInForTheMaterialsWithoutChangingThem) {
  TestWorld world;
  Object* model = world.CreateObject("Model");
  Object* mesh = world.CreateObject("Mesh", model);
  auto* renderer = mesh->AddComponent<SkinnedMeshRenderer>();
  // With no shader there are no defaults, so a value can come only from the material or the block.
  renderer->SetMaterials({std::make_shared<Material>(nullptr, "Body"), std::make_shared<Material>(nullptr, "Face")});
  renderer->Materials()[1]->SetFloat("_Flash", 0.25f);
  EXPECT_EQ(model->GetComponentInChildren<SkinnedMeshRenderer>(), renderer);
  // Asking for the base type finds the skinned renderer too, and its single material is the one in
  // slot 0.
  EXPECT_EQ(model->GetComponentInChildren<Renderer>()->GetMaterial()->Name(), "Body");

  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_TRUE(block.Empty());
  block.SetFloat("_Flash", 1);
  renderer->SetPropertyBlock(block);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat("_Flash", 1), 1);
  // The block's 1 hid this 0.25 in slot 1; the material itself was not written.
  EXPECT_FLOAT_EQ(renderer->Materials()[1]->GetFloat("_Flash"), 0.25f);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat("_Other", 1), 0);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat("_Flash", 7), 1);  // the block covers every slot
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat("_Other", 7), 0);   // no such slot
}

}  // namespace
}  // namespace engine::render
