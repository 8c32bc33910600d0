-- The first loop's funnel: for each step the guide shows, how many installs reached it.
SELECT json_extract(attributes, '$."guide.step"') AS step, count(DISTINCT install_id) AS installs
FROM records WHERE event = 'guide.step' AND install_id IS NOT NULL
GROUP BY step ORDER BY step;
