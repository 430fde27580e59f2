/*
 * Holds shared compile-time constants: the prefix of registered type names, scene names, a default
 * notification time and the texts of a login error.
 */
#pragma once
#include <string_view>

namespace ns_Brindle {

struct SystemConsts {
  // The closing dot is part of the value, since FullTypeName appends the class name directly.
  static constexpr std::string_view NAMESPACE_BRINDLE = "ns_Brindle.";
  static constexpr std::string_view SCENE_NAME_INIT_SCENE = "Init";
  static constexpr std::string_view SCENE_NAME_HOME_SCENE = "Home";
  static constexpr std::string_view SCENE_NAME_CINEMATIC1 = "Cinematic1";
  static constexpr std::string_view SCENE_NAME_CINEMATIC2 = "Cinematic2";
  static constexpr float DEFAULT_NOTIFICATION_TIME = 5.0f;
  static constexpr std::string_view ERROR_TITLE_LOGIN_RETRIEVAL_FAILURE = "ERROR : LOGIN FAILURE!";
  static constexpr std::string_view ERROR_MSG_LOGIN_RETRIEVAL_FAILURE = "Failed to retrieve the users login information.";
};

}  // namespace ns_Brindle
