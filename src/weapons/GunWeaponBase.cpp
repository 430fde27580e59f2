#include "weapons/GunWeaponBase.hpp"

#include <algorithm>

namespace ns_Brindle {

void GunWeaponBase::SetBulletCountInFirstMag(int a_iCount) noexcept {
  m_iBulletCountInFirstMag = std::clamp(a_iCount, 0, std::max(0, m_iMaxSingleMagazineBulletCapacity));
}

void GunWeaponBase::SetTotalBullets(int a_iCount) noexcept {
  const long long limit = std::max(0LL, static_cast<long long>(m_iMaxMagazinesAllowed) * m_iMaxSingleMagazineBulletCapacity);
  m_iTotalBullets = static_cast<int>(std::clamp(static_cast<long long>(a_iCount), 0LL, limit));
}

void GunWeaponBase::initBulletCount(int a_iTotal, int a_iFirst) noexcept {
  SetTotalBullets(a_iTotal);
  SetBulletCountInFirstMag(a_iFirst);
}

}  // namespace ns_Brindle
