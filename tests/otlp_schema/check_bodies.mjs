// Checks every logs body that a test run's collectors received (one file a body, in the
// folder given) against OpenTelemetry's own OTLP messages, as their generated protobuf code
// reads them, and against the game's own promises: every record has its `eventName`, the
// `session.id` of the session it belongs to and the `install.id` of its install.
//
// node check_bodies.mjs BODIES_FOLDER NODE_MODULES
//
// A body is read into the messages (fromObject), written as protobuf and read back, then
// written as JSON again: what comes back must be what was sent. A field the schema does not
// have, or a value of the wrong type, does not survive that and is named with its path.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

const [folder, modules] = process.argv.slice(2);
if (!folder || !modules) {
  console.error('usage: node check_bodies.mjs BODIES_FOLDER NODE_MODULES');
  process.exit(2);
}
const generated = path.join(modules, '@opentelemetry/otlp-transformer/build/src/generated/root.js');
if (!fs.existsSync(generated)) {
  console.error(`${generated} is missing: run scripts/install-deps`);
  process.exit(1);
}
const root = createRequire(import.meta.url)(path.resolve(generated));
const Request = root.opentelemetry.proto.collector.logs.v1.ExportLogsServiceRequest;
if (!('eventName' in root.opentelemetry.proto.logs.v1.LogRecord.prototype)) {
  console.error(`${generated}: this schema has no LogRecord.eventName`);
  process.exit(1);
}

// `back` is what came back with 64-bit integers as strings, `backNumber` with them as
// numbers. Proto3's JSON form writes such an integer as a string and reads a number as
// well; only a field that came back as a string in one and a number in the other is one.
function sameValue(sent, back, backNumber) {
  return sent === back || (typeof sent === 'number' && typeof back === 'string' && sent === backNumber);
}

function differences(sent, back, backNumber, at, found) {
  if (Array.isArray(sent) || (sent && typeof sent === 'object')) {
    if (typeof back !== 'object' || back === null || Array.isArray(sent) !== Array.isArray(back)) {
      found.push(`${at}: not a ${Array.isArray(sent) ? 'list' : 'message'} in the schema`);
      return found;
    }
    for (const key of Object.keys(sent)) {
      if (!(key in back)) {
        found.push(`${at}.${key}: not in the schema (or of the wrong type): ${JSON.stringify(sent[key])}`);
      } else {
        differences(sent[key], back[key], backNumber[key], `${at}.${key}`, found);
      }
    }
    return found;
  }
  if (!sameValue(sent, back, backNumber)) found.push(`${at}: ${JSON.stringify(sent)} reads as ${JSON.stringify(back)}`);
  return found;
}

function schemaFaults(body) {
  let message;
  try {
    message = Request.fromObject(body);
  } catch (e) {
    return [`not an ExportLogsServiceRequest: ${e.message}`];
  }
  const decoded = Request.decode(Request.encode(message).finish());
  const written = (longs) => Request.toObject(decoded, {longs, enums: Number, bytes: String, json: true});
  return differences(body, written(String), written(Number), 'body', []);
}

function textAttribute(record, key) {
  const found = (record.attributes || []).find((a) => a.key === key);
  return found && found.value ? found.value.stringValue : undefined;
}

function promiseFaults(body) {
  const found = [];
  (body.resourceLogs || []).forEach((resource, r) => (resource.scopeLogs || []).forEach((scope, s) =>
    (scope.logRecords || []).forEach((record, l) => {
      const at = `resourceLogs[${r}].scopeLogs[${s}].logRecords[${l}]`;
      if (!record.eventName) found.push(`${at}: no eventName`);
      if (!textAttribute(record, 'session.id')) found.push(`${at} (${record.eventName}): no session.id`);
      if (!textAttribute(record, 'install.id')) found.push(`${at} (${record.eventName}): no install.id`);
    })));
  return found;
}

const files = fs.existsSync(folder) ? fs.readdirSync(folder).filter((name) => name.endsWith('.json')).sort() : [];
let failed = 0;
for (const name of files) {
  const text = fs.readFileSync(path.join(folder, name), 'utf8');
  let body;
  try {
    body = JSON.parse(text);
  } catch (e) {
    body = undefined;
  }
  const faults = body === undefined ? ['not JSON'] : [...schemaFaults(body), ...promiseFaults(body)];
  if (faults.length) {
    failed++;
    console.log(`${name}:\n  ${faults.join('\n  ')}`);
  }
}
console.log(`${files.length} logs bodies checked against the OTLP schema, ${failed} with faults`);
process.exit(failed ? 1 : 0);
