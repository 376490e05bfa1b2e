// The page's sound on the browser's audio thread: plays, in order, the samples the game's
// synthesizer made on the page's thread, and asks for the next ones while it still holds a
// few blocks, so the page's thread is never waited on. Run out (a page busy elsewhere), it
// plays silence rather than stop.
class RymdSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.ratio = options.processorOptions.ratio;  // the game's samples for each one played
    this.queue = [];
    this.at = 0;      // where in the first block the next sample is, in the game's samples
    this.held = 0;    // the game's samples held, the first block's played ones included
    this.asked = 0;   // asked for and not yet come
    this.low = 1536;  // 32 ms at 48 kHz: below it, ask for a block more
    this.block = 512;
    this.port.onmessage = (e) => {
      this.queue.push(e.data);
      this.held += e.data.length;
      this.asked -= e.data.length;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let i = 0; i < out.length; i++) {
      while (this.queue.length > 0 && this.at >= this.queue[0].length) {
        this.at -= this.queue[0].length;
        this.held -= this.queue[0].length;
        this.queue.shift();
      }
      if (this.queue.length === 0) {
        out[i] = 0;
        continue;
      }
      out[i] = this.queue[0][Math.floor(this.at)];
      this.at += this.ratio;
    }
    while (this.held - this.at + this.asked < this.low) {
      this.asked += this.block;
      this.port.postMessage(this.block);
    }
    return true;
  }
}
registerProcessor('rymdduell-sound', RymdSound);
