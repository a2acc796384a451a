// A program run by a test with its standard input given and its output kept.
import { spawn } from 'node:child_process';

// Runs `command` with `input` on its standard input; resolves with its exit
// status, its standard output (bytes) and its standard error (text).
export function runProgram(command, args, input, env = process.env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'], env });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (status) => resolve({
      status, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString(),
    }));
    child.stdin.end(input);
  });
}
