// Stand-in page script: one command through the channel, its answer shown on the page.
const line = document.getElementById('diagnostics');
window.pennywhistle.invoke('diagnostics', {}).then(
  (answer) => {
    line.dataset.state = 'answered';
    line.textContent = answer;
  },
  (error) => {
    line.dataset.state = 'refused';
    line.textContent = error;
  },
);
