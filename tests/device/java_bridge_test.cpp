// The Java bridge: classes found by name, missing ones throw like the phone, proxies take calls by method name.
#include "device/java_bridge.h"

#include <gmock/gmock.h>

#include "support/app_fixture.h"

namespace device {
namespace {

using tanglet::testing::AppTest;
using JavaBridgeTest = AppTest;

TEST_F(JavaBridgeTest, StandInAnswersByNameAndMissingOnesThrow) {
  auto& bridge = JavaBridge::Instance();
  auto vibrator = std::make_shared<JavaObject>("com.example.Vibrator");
  int64_t lastPattern = 0;
  // The handler reads the second element, so the call with {0, 40} below leaves 40 in lastPattern.
  // The empty JavaValue serves as the result of a method that returns nothing.
  vibrator->Define("CustomVibrate", [&](const JavaArgs& a) {
    lastPattern = Arg<std::vector<int64_t>>(a, 0).at(1);
    return JavaValue{};
  });
  bridge.Register("com.example.Vibrator").Static("instance", [&](const JavaArgs&) { return JavaValue(vibrator); });

  // The static method hands back the shared pointer made above, so calls on object reach the
  // handler defined on vibrator.
  auto object = As<std::shared_ptr<JavaObject>>(bridge.CallStatic("com.example.Vibrator", "instance"));
  ASSERT_TRUE(object);
  object->Call("CustomVibrate", std::vector<int64_t>{0, 40});
  EXPECT_EQ(lastPattern, 40);
  // An unknown method, an unknown class and a badly typed argument all surface as the same
  // exception type, so a caller needs one catch.
  EXPECT_THROW(object->Call("Missing"), JavaException);
  EXPECT_THROW(bridge.CallStatic("com.example.Absent", "instance"), JavaException);
  EXPECT_THROW(object->Call("CustomVibrate", 3), JavaException);  // wrong argument type
}

TEST_F(JavaBridgeTest, TableProxyIgnoresMethodsWithoutHandler) {
  TableProxy proxy("com.example.IListener");
  std::string got;
  proxy.On("onResult", [&](const JavaArgs& a) {
    got = Arg<std::string>(a, 0);
    return JavaValue(true);
  });
  EXPECT_EQ(As<bool>(proxy.Invoke("onResult", {std::string("ok")})), true);
  EXPECT_EQ(got, "ok");
  // Unlike JavaObject::Call, which throws for an unknown method, the proxy answers with an empty
  // value, so a listener need only handle the callbacks it cares about.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(proxy.Invoke("onOther", {})));
}

}  // namespace
}  // namespace device
