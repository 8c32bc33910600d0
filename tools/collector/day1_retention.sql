-- Day-1 retention per install: of the installs whose first session began on a day, the
-- share that began a session on the next day (UTC).
WITH starts AS (
  SELECT install_id, date(time_unix_nano / 1000000000, 'unixepoch') AS day
  FROM records WHERE event = 'session.start' AND install_id IS NOT NULL
), first_days AS (
  SELECT install_id, min(day) AS first_day FROM starts GROUP BY install_id
)
SELECT f.first_day AS install_day, count(*) AS installs,
       sum(EXISTS (SELECT 1 FROM starts s WHERE s.install_id = f.install_id
                   AND s.day = date(f.first_day, '+1 day'))) AS returned_day_1
FROM first_days f GROUP BY f.first_day ORDER BY f.first_day;
