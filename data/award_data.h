// A reward built at run time. Every reward the game builds is gold: type 0,
// id 0, and the amount as decimal text.
#pragma once
#include <cstdint>
#include <string>

struct AwardData {
  int32_t type = 0;
  int32_t id = 0;
  std::string num;

  void SetAwardData(int32_t _type, int32_t _id, std::string _num) {
    type = _type;
    id = _id;
    num = std::move(_num);
  }
};
