#pragma once
#include "weapons/WeaponBase.hpp"

namespace ns_Brindle {

// A gun: the magazine model. The loaded magazine is part of the total; total - first is the
// reserve.
class GunWeaponBase : public WeaponBase {
public:
  GunWeaponBase() = default;
  GunWeaponBase(const GunWeaponBase&) = default;

  int BulletCountInFirstMag() const noexcept { return m_iBulletCountInFirstMag; }
  void SetBulletCountInFirstMag(int a_iCount) noexcept;  // clamps to 0..capacity
  int TotalBullets() const noexcept { return m_iTotalBullets; }
  void SetTotalBullets(int a_iCount) noexcept;  // clamps to 0..magazines x capacity
  // Total first, then the first magazine, each clamped; neither is checked against the other.
  void initBulletCount(int a_iTotal, int a_iFirst) noexcept;

  int m_iMaxMagazinesAllowed = 10;
  int m_iMaxSingleMagazineBulletCapacity = 10;
  int m_iBulletCountInFirstMag = 10;
  int m_iTotalBullets = 0;
};

}  // namespace ns_Brindle
