-- Local database of the game: accounts, owned props, activity prizes, and the two read-only tables
-- (AI names, prop names). Statements insert whole rows by position, so column order matters.
CREATE TABLE t_user (
    id INTEGER,            -- 1 visitor, 2 WeChat
    uid TEXT,
    name TEXT,
    cardId TEXT,           -- "11" until real-name registration
    cardName TEXT,         -- "11" until real-name registration
    isCheck INTEGER,
    goldNum TEXT,          -- scrambled counters
    len TEXT,
    breakNum TEXT,
    bestBreakNum TEXT,
    bestBreakTime TEXT,
    online INTEGER,
    haveAd INTEGER,
    spare1 TEXT,           -- five columns kept for later use, always NULL
    spare2 TEXT,
    spare3 TEXT,
    spare4 TEXT,
    spare5 TEXT
);

CREATE TABLE t_user_props (
    uid TEXT,
    propId INTEGER         -- skin id, or help item + 100
);

CREATE TABLE t_user_prize (
    uid TEXT,
    prizeId INTEGER,
    prizeType INTEGER,
    startTime TEXT,
    endTime TEXT,          -- "YYYY-MM-DD hh:mm:ss", compared with datetime('now','localtime')
    rate INTEGER,
    promptly INTEGER,
    propType INTEGER,
    isGet INTEGER
);

CREATE TABLE t_ai_name (
    name TEXT
);

CREATE TABLE t_props (
    id INTEGER,
    name TEXT
);
