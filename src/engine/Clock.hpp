#pragma once
// The device's local date and time.
// Holds: LocalDateTime, LocalClock, SystemClock, FakeClock.
namespace engine {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;  // 24-hour
  constexpr bool operator==(const LocalDateTime&) const noexcept = default;
};

class LocalClock {
public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime now() const = 0;
};

class SystemClock final : public LocalClock {
public:
  LocalDateTime now() const override;
};

// Shows whatever the test set; 2000-01-01 12:00:00 until then.
class FakeClock final : public LocalClock {
public:
  void set(LocalDateTime value) noexcept { value_ = value; }
  LocalDateTime now() const override { return value_; }

private:
  LocalDateTime value_{2000, 1, 1, 12, 0, 0};
};

}  // namespace engine
