#include "service/rooms/RoomScript.h"

namespace svc {

// Keys: snake:rooms (sorted set of the open rooms' numbers), snake:next (the last number given),
// snake:room:N (hash of room N's members: u:TOKEN its uid, s:TOKEN its latest state as
// relayed, p:TOKEN that state's packed piece), snake:seen:N (sorted set of room N's tokens by
// when each was last heard from) and snake:seat:TOKEN (the seat's room number). A post touches
// only its room's keys and its seat's, in a dozen calls.
const char* const kRoomScript = R"lua(
local ROOMS, NEXT = 'snake:rooms', 'snake:next'
local function roomKey(n) return 'snake:room:' .. n end
local function seenKey(n) return 'snake:seen:' .. n end
local function seatKey(t) return 'snake:seat:' .. t end

local function keep(ttl, keys)
  for _, key in ipairs(keys) do redis.call('PEXPIRE', key, ttl) end
end

-- Takes the tokens out of room n; true when the room is then gone (its keys with it).
local function leave(n, tokens)
  for _, t in ipairs(tokens) do
    redis.call('HDEL', roomKey(n), 'u:' .. t, 's:' .. t, 'p:' .. t)
    redis.call('DEL', seatKey(t))
  end
  if #tokens > 0 then redis.call('ZREM', seenKey(n), unpack(tokens)) end
  if redis.call('ZCARD', seenKey(n)) == 0 then
    redis.call('DEL', roomKey(n), seenKey(n))
    redis.call('ZREM', ROOMS, n)
    return true
  end
  return false
end

-- Drops room n's members last heard from before oldest; true when the room is then gone.
local function dropSilent(n, oldest)
  local silent = redis.call('ZRANGEBYSCORE', seenKey(n), '-inf', '(' .. oldest)
  if #silent > 0 then return leave(n, silent) end
  if redis.call('EXISTS', seenKey(n)) == 1 then return false end
  -- The members' times ran out or were evicted: the room goes, not to be walked by every join.
  redis.call('DEL', roomKey(n))
  redis.call('ZREM', ROOMS, n)
  return true
end

-- The values of room n's fields prefix .. token for every token but one.
local function fieldsOf(n, tokens, except, prefix)
  local fields = {}
  for _, t in ipairs(tokens) do
    if t ~= except then fields[#fields + 1] = prefix .. t end
  end
  if #fields == 0 then return {} end
  return redis.call('HMGET', roomKey(n), unpack(fields))
end

local op = ARGV[1]

if op == 'join' then
  local token, uid, now, oldest, size, ttl = ARGV[2], ARGV[3], ARGV[4], ARGV[5], tonumber(ARGV[6]), ARGV[7]
  local chosen = nil
  -- The oldest room with a free seat where uid does not sit yet.
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do
    if not dropSilent(n, oldest) then
      local tokens = redis.call('ZRANGE', seenKey(n), 0, -1)
      if #tokens < size then
        local present = false
        for _, u in ipairs(fieldsOf(n, tokens, nil, 'u:')) do
          if u == uid then present = true break end
        end
        if not present then chosen = n break end
      end
    end
  end
  if not chosen then
    -- The counter may have expired while rooms with its numbers live on: skip those.
    repeat chosen = tostring(redis.call('INCR', NEXT)) until redis.call('EXISTS', seenKey(chosen)) == 0
    redis.call('ZADD', ROOMS, chosen, chosen)
  end
  redis.call('HSET', roomKey(chosen), 'u:' .. token, uid)
  redis.call('ZADD', seenKey(chosen), now, token)
  redis.call('SET', seatKey(token), chosen, 'PX', ttl)
  keep(ttl, {ROOMS, NEXT, roomKey(chosen), seenKey(chosen)})
  return chosen
end

if op == 'post' then
  local token, uid, dead, now, oldest, ttl = ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7]
  local head, tail, packed, takesPacked = ARGV[8], ARGV[9], ARGV[10], ARGV[11]
  local n = redis.call('GET', seatKey(token))
  if not n then return {} end
  -- A token is good only for the account it was given to; a seat that fell silent is gone.
  if dropSilent(n, oldest) or redis.call('HGET', roomKey(n), 'u:' .. token) ~= uid then return {} end
  if dead == '1' then
    if leave(n, {token}) then return {n, 't'} end  -- a dead state is never relayed
  else
    redis.call('ZADD', seenKey(n), now, token)
    redis.call('HSET', roomKey(n), 's:' .. token, head .. n .. tail, 'p:' .. token, packed)
    keep(ttl, {roomKey(n), seenKey(n), seatKey(token)})
  end
  local tokens = redis.call('ZRANGE', seenKey(n), 0, -1)
  if takesPacked == '1' then
    -- Who has not spoken yet has no piece and is left out; who spoke unpacked makes it texts.
    local pieces, whole = {n, 'p'}, true
    for _, p in ipairs(fieldsOf(n, tokens, token, 'p:')) do
      if p == '' then whole = false break end
      if p then pieces[#pieces + 1] = p end
    end
    if whole then return pieces end
  end
  local out = {n, 't'}
  for _, s in ipairs(fieldsOf(n, tokens, token, 's:')) do
    if s then out[#out + 1] = s end  -- a member who joined and has not spoken yet has none
  end
  return out
end

if op == 'sweep' then
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do dropSilent(n, ARGV[2]) end
  if redis.call('EXISTS', ROOMS) == 1 then redis.call('PEXPIRE', ROOMS, ARGV[3]) end
  return 1
end

if op == 'count' then
  local rooms, seats = 0, 0
  for _, n in ipairs(redis.call('ZRANGE', ROOMS, 0, -1)) do
    local here = redis.call('ZCARD', seenKey(n))
    if here > 0 then rooms, seats = rooms + 1, seats + here end
  end
  return {rooms, seats}
end

if op == 'room' then return redis.call('GET', seatKey(ARGV[2])) end

if op == 'members' then
  local uids = fieldsOf(ARGV[2], redis.call('ZRANGE', seenKey(ARGV[2]), 0, -1), nil, 'u:')
  local out = {}
  for _, u in ipairs(uids) do
    if u then out[#out + 1] = u end
  end
  return out
end

return redis.error_reply('unknown rooms step')
)lua";

}  // namespace svc
