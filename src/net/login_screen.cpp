// The login scene's layout: a canvas with the version label, the touch-to-start area, the status
// line, the provider panel with the guest notice, the sign-out control and the hidden
// development panel.
#include "engine/core/world.h"
#include "engine/ui/builders.h"
#include "net/login.h"

namespace tavoril {

namespace {
// Nodes stand apart, so a tap at one's centre reaches it.
template <typename T>
T& At(T& node, float x, float y) {
  engine::ui::RectOf(node.GetObject()).SetAnchoredPosition({x, y});
  return node;
}
engine::Object* At(engine::Object* node, float x, float y) {
  engine::ui::RectOf(*node).SetAnchoredPosition({x, y});
  return node;
}
}  // namespace

Login* Login::BuildScreen(engine::Object* parent) {
  engine::World& world = engine::World::Current();
  world.BeginBuild();
  engine::ui::Canvas& canvas = engine::ui::MakeCanvas(parent, "LoginCanvas");
  engine::Object* root = &canvas.GetObject();
  auto* login = root->AddComponent<Login>();
  login->canvas = engine::HandleOf(&canvas);
  login->serverIPList = ServerIPListScriptableObject::ReadBuiltin();
  login->versionText = engine::HandleOf(&At(engine::ui::MakeText(root, "Version"), 0, -900));

  engine::ui::Button& touch = At(engine::ui::MakeButton(root, "TouchStart"), 0, -500);
  login->TouchStartObject = engine::HandleOf(&touch.GetObject());
  login->TouchStartText = engine::HandleOf(&engine::ui::MakeText(&touch.GetObject(), "Text", "화면을 터치해 주세요"));
  // Taken only once the tables are loaded.
  touch.interactable = false;
  touch.onClick.AddListener([h = engine::HandleOf(login)] {
    if (h) h->OnClickStart();
  });
  login->SocialLoginMessage = engine::HandleOf(&At(engine::ui::MakeText(root, "SocialLoginMessage"), 0, -700));

  auto bind = [login](engine::ui::Button& button, void (Login::*action)()) {
    button.onClick.AddListener([h = engine::HandleOf(login), action] {
      if (Login* l = h.get()) (l->*action)();
    });
  };
  engine::Object* social = engine::ui::MakePanel(root, "SocialLogin");
  login->SocialLoginObject = engine::HandleOf(social);
  bind(At(engine::ui::MakeButton(social, "Google", "Google"), 0, 300), &Login::OnGooglePlayLogin);
  bind(At(engine::ui::MakeButton(social, "Apple", "Apple"), 0, 150), &Login::OnAppleLogin);
  bind(At(engine::ui::MakeButton(social, "Facebook", "Facebook"), 0, 0), &Login::OnFaceBookLogin);
  bind(At(engine::ui::MakeButton(social, "Guest", "Guest"), 0, -150), &Login::GuestLoginClick);
  social->SetActive(false);

  engine::Object* notice = engine::ui::MakePanel(root, "GuestLoginNotice");
  login->GuestLoginNotice = engine::HandleOf(notice);
  At(engine::ui::MakeText(notice, "Text", "게스트 계정은 기기를 바꾸거나 앱을 지우면 복구할 수 없습니다."), 0, 450);
  bind(At(engine::ui::MakeButton(notice, "Ok", "확인"), -300, 300), &Login::OnGuestLogin);
  bind(At(engine::ui::MakeButton(notice, "Cancel", "취소"), 300, 300), &Login::GuestLoginCancelClick);
  notice->SetActive(false);

  engine::ui::Button& logout = At(engine::ui::MakeButton(root, "Logout", "Logout"), 400, 900);
  login->LogoutObject = engine::HandleOf(&logout.GetObject());
  bind(logout, &Login::OnLogout);
  logout.GetObject().SetActive(false);

  engine::Object* dev = At(engine::ui::MakePanel(root, "DevLogin"), 0, 700);
  login->DevLoginObject = engine::HandleOf(dev);
  login->InputText = engine::HandleOf(&engine::ui::MakeInputField(dev, "InputText"));
  engine::ui::Button& connect = engine::ui::MakeButton(dev, "Connect", "Connect");
  login->ConnectButton = engine::HandleOf(&connect);
#ifdef TAVORIL_DEVELOPMENT
  bind(connect, &Login::ConnectToServer);
#endif
  world.EndBuild();
  return login;
}

}  // namespace tavoril
