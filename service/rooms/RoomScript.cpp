#include "service/rooms/RoomScript.h"

namespace svc {

// Keys: snake:rooms (sorted set of the open rooms' numbers), snake:next (the last number given),
// snake:room:N (hash of room N's seat tokens to their uids, in the order they joined),
// snake:seen:N (sorted set of room N's tokens by when each was last heard from) and
// snake:seat:TOKEN (hash: room, and the latest state as relayed with its packed piece).
const char* const kRoomScript = R"lua(
local ROOMS, NEXT = 'snake:rooms', 'snake:next'
local function roomKey(n) return 'snake:room:' .. n end
local function seenKey(n) return 'snake:seen:' .. n end
local function seatKey(t) return 'snake:seat:' .. t end

local function keep(ttl, keys)
  for _, key in ipairs(keys) do redis.call('PEXPIRE', key, ttl) end
end

-- Drops room n's members last heard from before oldest; true when the room is then gone.
local function dropSilent(n, oldest)
  local silent = redis.call('ZRANGEBYSCORE', seenKey(n), '-inf', '(' .. oldest)
  for _, t in ipairs(silent) do
    redis.call('HDEL', roomKey(n), t)
    redis.call('DEL', seatKey(t))
  end
  if #silent > 0 then redis.call('ZREM', seenKey(n), unpack(silent)) end
  if redis.call('EXISTS', roomKey(n)) == 0 then
    redis.call('DEL', seenKey(n))
    redis.call('ZREM', ROOMS, n)
    return true
  end
  return false
end

local function leave(n, token)
  redis.call('HDEL', roomKey(n), token)
  redis.call('ZREM', seenKey(n), token)
  redis.call('DEL', seatKey(token))
  if redis.call('EXISTS', roomKey(n)) == 0 then
    redis.call('DEL', seenKey(n))
    redis.call('ZREM', ROOMS, n)
  end
end

local op = ARGV[1]

if op == 'join' then
  local token, uid, now, oldest, size, ttl = ARGV[2], ARGV[3], ARGV[4], ARGV[5], tonumber(ARGV[6]), ARGV[7]
  local chosen = nil
  -- The oldest room with a free seat where uid does not sit yet.
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do
    if not dropSilent(n, oldest) and redis.call('HLEN', roomKey(n)) < size then
      local present = false
      for _, u in ipairs(redis.call('HVALS', roomKey(n))) do
        if u == uid then present = true break end
      end
      if not present then chosen = n break end
    end
  end
  if not chosen then
    -- The counter may have expired while rooms with its numbers live on: skip those.
    repeat chosen = tostring(redis.call('INCR', NEXT)) until redis.call('EXISTS', roomKey(chosen)) == 0
    redis.call('ZADD', ROOMS, chosen, chosen)
  end
  redis.call('HSET', roomKey(chosen), token, uid)
  redis.call('ZADD', seenKey(chosen), now, token)
  redis.call('HSET', seatKey(token), 'room', chosen)
  keep(ttl, {ROOMS, NEXT, roomKey(chosen), seenKey(chosen), seatKey(token)})
  return chosen
end

if op == 'post' then
  local token, uid, dead, now, oldest, ttl = ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7]
  local head, tail, deflated, crc, length, packed = ARGV[8], ARGV[9], ARGV[10], ARGV[11], ARGV[12], ARGV[13]
  local n = redis.call('HGET', seatKey(token), 'room')
  if not n then return {} end
  -- A token is good only for the account it was given to; a seat that fell silent is gone.
  if dropSilent(n, oldest) or redis.call('HGET', roomKey(n), token) ~= uid then return {} end
  if dead == '1' then
    leave(n, token)  -- a dead state is never relayed
  else
    redis.call('ZADD', seenKey(n), now, token)
    redis.call('HSET', seatKey(token), 'state', head .. n .. tail, 'deflated', deflated, 'crc', crc,
               'length', length)
    keep(ttl, {ROOMS, roomKey(n), seenKey(n), seatKey(token)})
  end
  local states = {}
  for _, t in ipairs(redis.call('HKEYS', roomKey(n))) do
    if t ~= token then
      local s = redis.call('HMGET', seatKey(t), 'state', 'deflated', 'crc', 'length')
      if s[1] and s[1] ~= '' then states[#states + 1] = s end
    end
  end
  local allPacked = packed == '1'
  for _, s in ipairs(states) do
    if not s[2] or s[2] == '' then allPacked = false end
  end
  local out = {n, allPacked and 'p' or 't'}
  for _, s in ipairs(states) do
    if allPacked then
      out[#out + 1] = s[2]
      out[#out + 1] = s[3]
      out[#out + 1] = s[4]
    else
      out[#out + 1] = s[1]
    end
  end
  return out
end

if op == 'sweep' then
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do dropSilent(n, ARGV[2]) end
  return 1
end

if op == 'count' then
  local rooms, seats = 0, 0
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do
    local here = redis.call('HLEN', roomKey(n))
    if here > 0 then rooms, seats = rooms + 1, seats + here end
  end
  return {rooms, seats}
end

if op == 'room' then return redis.call('HGET', seatKey(ARGV[2]), 'room') end

if op == 'members' then return redis.call('HVALS', roomKey(ARGV[2])) end

return redis.error_reply('unknown rooms step')
)lua";

}  // namespace svc
