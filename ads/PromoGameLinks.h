#pragma once
// The five store links every cross-promotion panel holds (fields Game1UrlWithoutInternet ...
// Game5UrlWithoutInternet), read by game number and copied from a feed, written once for the feed,
// the icon and the full panel.

#include <string>

namespace tw {

class PromoGameLinks {
 public:
  // Games whose links a panel holds.
  static constexpr int kGames = 5;

  // Store link of game `game` (1 to 5) of `holder`; "" for any other number.
  template <class T>
  static const std::string& Of(const T& holder, int game) {
    static const std::string kNone;
    switch (game) {
      case 1:
        return holder.Game1UrlWithoutInternet;
      case 2:
        return holder.Game2UrlWithoutInternet;
      case 3:
        return holder.Game3UrlWithoutInternet;
      case 4:
        return holder.Game4UrlWithoutInternet;
      case 5:
        return holder.Game5UrlWithoutInternet;
      default:
        return kNone;
    }
  }

  // Copies the five links of `from` onto `to`.
  template <class From, class To>
  static void Copy(const From& from, To& to) {
    to.Game1UrlWithoutInternet = from.Game1UrlWithoutInternet;
    to.Game2UrlWithoutInternet = from.Game2UrlWithoutInternet;
    to.Game3UrlWithoutInternet = from.Game3UrlWithoutInternet;
    to.Game4UrlWithoutInternet = from.Game4UrlWithoutInternet;
    to.Game5UrlWithoutInternet = from.Game5UrlWithoutInternet;
  }
};

}  // namespace tw
