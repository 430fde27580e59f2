#pragma once
#include <string>

#include "engine/Object.hpp"

namespace ns_Brindle {

// One page of the loading panel, found by its id.
class LoadingBase : public engine::Component {
public:
  const std::string& LoadingPanelID() const noexcept { return m_strLoadingPanelID; }

  // Makes the page's object active / inactive.
  virtual void show();
  virtual void hide();

  std::string m_strLoadingPanelID;
};

}  // namespace ns_Brindle
